/*
 * Looks up one key of the per-user hive file and lists its values by index. Open parses the whole
 * file but keeps only the matching entries in values_, so EnumValue works on a snapshot and later
 * changes to the file show only after another Open.
 */
#include "platform/plat_registry.h"

#include <cstdlib>

#include "platform/plat_debug.h"
#include "platform/plat_profile.h"

namespace plat {

std::string RegistryFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/plinkaroo/hkcu.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/plinkaroo/hkcu.ini";
    return {};
}

bool RegistryKey::Open(const std::string& subKey) {
    values_.clear();
    std::string path = RegistryFilePath();
    if (path.empty()) return false;
    ProfileFile hive;
    std::string why;
    switch (hive.Load(path, &why)) {
        case FileRead::Ok:
            break;
        // No hive at all is the ordinary state before any installer ran.
        case FileRead::Missing:
            return false;
        case FileRead::Unreadable:
            DebugOut((path + ": " + why + "\n").c_str());
            return false;
    }
    // Sections repeated in the file are merged here, and a value name given twice is kept twice.
    for (const ProfileEntry& e : hive.Entries())
        if (EqualNoCase(e.section, subKey)) values_.push_back({e.key, e.value});
    return !values_.empty();
}

RegResult RegistryKey::EnumValue(uint32_t index, size_t nameRoom, size_t dataRoom, RegValue* out) const {
    if (index >= values_.size()) return RegResult::NoMoreItems;
    const RegValue& v = values_[index];
    // The name is measured without a NUL and the data with one: a text of 4 characters needs
    // dataRoom 5. When either does not fit, *out is left untouched.
    if (v.name.size() > nameRoom || v.text.size() + 1 > dataRoom) return RegResult::MoreData;
    *out = v;
    return RegResult::Ok;
}

}  // namespace plat
