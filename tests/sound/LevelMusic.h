// Music that tells which piece plays: every piece of the game's music list holds one level, 100
// times its id + 1, so a single mixed frame names it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveFixture.h"
#include "sound/SoundFixture.h"
#include "src/base/SoundFrontEnd.h"

namespace soundtest {

// Writes the music archive with one such piece for every music id.
inline void WriteLevelMusic(const std::string& path) {
    std::vector<kezpack::ArchiveEntry> tunes;
    for (int id = 0; id < kBgmCount; ++id) {
        const std::vector<int16_t> level(4410, static_cast<int16_t>(100 * (id + 1)));
        tunes.push_back({std::string(g_bgmNames[id]) + ".bgm", Bgm(kDeviceFormat, Pcm16(level))});
    }
    archivetest::Write(path, archivetest::Pack(tunes));
}

// The music id heard now from the game's sound device, -1 for silence; any other level is
// returned as it is, negated.
inline int MusicHeard() {
    const int16_t level = Mix(*g_kezDS.GetMixer(), 1)[0];
    if (level == 0) return -1;
    return level % 100 == 0 ? level / 100 - 1 : -level;
}

}  // namespace soundtest
