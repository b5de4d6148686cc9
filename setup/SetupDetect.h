// What the launcher knows of the installation: the runtime level and the install directory.
#pragma once

#include <cstdint>
#include <string>

struct SetupState {
    int32_t installed = 0;  // 1 when the install directory was found
    std::string installDir;
    int8_t dxState = 0;  // -1 below kDxLevel7, 0 from kDxLevel7 to below kDxLevel8, 1 from kDxLevel8
    uint32_t dxLevel = 0;
    std::string levelText;  // the level for display
};

extern SetupState g_setupState;

// Values of the registry key looked at, and the room for each value's name and data.
constexpr uint32_t kSetupMaxRegValues = 1000;
constexpr size_t kSetupRegNameRoom = 255;
constexpr size_t kSetupRegDataRoom = 255;

// Fills g_setupState afresh: the level from ProbeDirectXVersion, the install directory from the
// value [Reg] InfoName of the key [Reg] SubKeyName. Always 1.
int DetectInstallState();

// "7", "6.1", "8 " + verOverStr and the like; "?" for a level without a text.
std::string FormatLevelText(uint32_t level, const std::string& verOverStr);
