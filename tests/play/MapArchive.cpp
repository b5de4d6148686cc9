/*
 * Packs maps held in memory into an archive file and opens that file for the caller.
 */
#include "MapArchive.h"

#include <gtest/gtest.h>

#include "tools/kezpack/KezPackArchive.h"

namespace playkit {

bool OpenMapArchive(const std::string& path, const std::vector<NamedMap>& maps, KezArc* archive) {
    std::vector<kezpack::ArchiveEntry> entries;
    for (const NamedMap& m : maps) entries.push_back({m.first + ".map", m.second});
    std::vector<uint8_t> bytes;
    std::string error;
    // The file is written only after packing succeeds, so error holds the reason of the step that
    // failed.
    if (!kezpack::BuildArchive(entries, &bytes, &error) ||
        !kezpack::WriteFileReplacing(path, bytes, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return archive->Open(path.c_str()) == 1;
}

}  // namespace playkit
