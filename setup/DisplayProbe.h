// The runtime level on this platform: what the two games need from the display, mapped onto the
// level codes so that the launcher's rules keep their meaning (the games need kDxLevel7, the
// runtime installer is offered below kDxLevel8). Tests in order, level on failure:
//   1  the display is reachable (video starts)                                      0
//   2  the 3D device that both games draw through, on a hidden 640x480 window, at    0x300
//      any of its levels (an OpenGL 3.3 core context with its shaders and target)
//   3  the 16-bit build's presentation over that device: one RGB565 frame shown     0x600
//   4  the device at its hardware level (no software rasteriser)                    0x700
// All four pass: 0x800.
#pragma once

#include <cstdint>
#include <string>

#include "setup/DxProbe.h"

// The argument that makes setup the probe's child.
constexpr const char* kProbeChildArgument = "--probe-display";
constexpr int kProbeTimeLimitMs = 5000;

// Runs the tests in this process.
uint32_t ProbeDisplayLevel(const ProbeHooks& hooks);

// Runs the tests in a child, `program` started with kProbeChildArgument, so that a display driver
// that crashes or hangs cannot take the launcher with it: a test the child does not live through,
// or that outlasts the time limit, fails with its level.
uint32_t ProbeDisplayLevelInChild(const std::string& program, int timeoutMs);

// The child's side: writes to standard output, before each test, the level that its failure
// gives, and at the end the result, each as a hexadecimal line. Returns the exit code.
int RunDisplayProbeChild();

// The last complete line of a child's output as a level code; kDxLevelNone when it is none.
uint32_t ParseProbeOutput(const std::string& output);
