// Round maps packed into a data archive, as the round control loads them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kezlib/KezArc.h"

namespace playkit {

using NamedMap = std::pair<std::string, std::vector<uint8_t>>;  // name without ".map", bytes

// Writes the maps into an archive at path and opens it; false (with the reason in the test
// output) when either step fails.
bool OpenMapArchive(const std::string& path, const std::vector<NamedMap>& maps, KezArc* archive);

}  // namespace playkit
