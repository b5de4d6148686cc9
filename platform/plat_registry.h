// The current user's registry, read only.
//
// Stands in for reading keys and values under the current user's registry hive. The hive is one
// per-user profile file (plat_profile.h has its syntax), RegistryFilePath():
//   [Software\Maker\Product]        a key, named by its full path below the hive's root
//   InstallDir=/home/me/games/x     a string value of that key
// Key paths and value names match without regard to ASCII case. Values are enumerated in file
// order. A value's data are its text and the terminating NUL, as a string value's data are.
// Installers write the file; nothing here writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// ${XDG_CONFIG_HOME}/plinkaroo/hkcu.ini, or ~/.config/plinkaroo/hkcu.ini when XDG_CONFIG_HOME
// is unset or not absolute; empty when neither can be formed.
std::string RegistryFilePath();

enum class RegResult {
    Ok,
    NoMoreItems,  // the index is past the last value
    MoreData,     // the name or the data do not fit the room given
};

struct RegValue {
    std::string name;
    std::string text;  // the data without the terminating NUL
};

class RegistryKey {
public:
    // Opens a key for reading: false when the hive cannot be read or holds no such key (a key
    // with no values does not exist here).
    bool Open(const std::string& subKey);
    void Close() { values_.clear(); }

    // Value number `index` in the key's order. MoreData when the name is longer than nameRoom
    // characters or the data (text and NUL) are larger than dataRoom bytes.
    RegResult EnumValue(uint32_t index, size_t nameRoom, size_t dataRoom, RegValue* out) const;

private:
    std::vector<RegValue> values_;
};

}  // namespace plat
