// Display checks for the launcher's level probe.
//
// Stands in for the graphics runtime checks the launcher made before showing anything. Each call
// tries one thing the games need on this platform; nothing is ever shown. The 3D device of
// `game` is probed through plat_gfx.h itself.
//   ProbeStartVideo          the display is reachable (SDL video starts); ProbeStopVideo undoes it
//   Probe16BitPresentation   what the 16-bit build presents each frame through: a hidden window
//                            with a renderer and a streaming RGB565 texture of the frame's size,
//                            filled through a lock, drawn and presented once, then all freed
#pragma once

#include <string>

namespace plat {

bool ProbeStartVideo(std::string* why);
void ProbeStopVideo();
bool Probe16BitPresentation(int width, int height, std::string* why);

}  // namespace plat
