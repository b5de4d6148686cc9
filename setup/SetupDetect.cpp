/*
 * Combines the runtime level with a registry search into g_setupState, which the dialog turns into
 * enabled buttons and status lines. The texts must be loaded first, because the key name, the
 * value name and part of the level text come from g_setupTexts.
 */
#include "setup/SetupDetect.h"

#include "platform/plat_profile.h"
#include "platform/plat_registry.h"
#include "setup/DxProbe.h"
#include "setup/SetupConfig.h"

SetupState g_setupState;

std::string FormatLevelText(uint32_t level, const std::string& verOverStr) {
    if (!IsDxLevelCode(level)) return "?";
    if (level == kDxLevel61) return "6.1";
    if (level == kDxLevel8) return "8 " + verOverStr;
    // The shift keeps just the major version, 0x700 giving 7; 0x601 would give 6, so 6.1 is
    // handled before it.
    return std::to_string(level >> 8);
}

int DetectInstallState() {
    g_setupState = SetupState{};
    g_setupState.dxLevel = ProbeDirectXVersion();
    g_setupState.dxState = static_cast<int8_t>(g_setupState.dxLevel < kDxLevel7   ? -1
                                               : g_setupState.dxLevel < kDxLevel8 ? 0
                                                                                  : 1);
    g_setupState.levelText = FormatLevelText(g_setupState.dxLevel, g_setupTexts.verOverStr);

    plat::RegistryKey key;
    // Without the key the state stays at not installed, with the level already filled in.
    if (!key.Open(g_setupTexts.subKeyName)) return 1;
    // A name or data too large for the room ends the search, as the end of the values does.
    plat::RegValue value;
    for (uint32_t i = 0; i < kSetupMaxRegValues; ++i) {
        if (key.EnumValue(i, kSetupRegNameRoom, kSetupRegDataRoom, &value) != plat::RegResult::Ok) break;
        if (plat::EqualNoCase(value.name, g_setupTexts.infoName)) {
            g_setupState.installDir = value.text;
            g_setupState.installed = 1;
            break;
        }
    }
    key.Close();
    return 1;
}
