/*
 * Checks the sample archive against the names the game can form. The .map entries are loaded once
 * into a table keyed by entry name. Nested loops then ask RoundMapName about each combination of
 * type, course, set, area, round and vs value, and a name it gives must be in the table and parse
 * as a CRoundMap. The archive has to be read first, because the loops look only in the table.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "kezlib/KezArc.h"
#include "src/play/CRoundMap.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"

namespace {

// Every map the game can ask for is in the sample archive and loads; battle boards are the
// 8-column variant, and puzzle boards hang from a full row of ceiling blocks.
TEST(SampleMaps, EveryRoundHasAMapThatLoads) {
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::CopySample("Plink.kez"));
    KezArc arc;
    ASSERT_EQ(arc.Open("Plink.kez"), 1);
    std::map<std::string, std::vector<uint8_t>> maps;  // every ".map" entry, read once
    for (uint32_t i = 0; i < arc.GetCount(); ++i) {
        const std::string name = arc.GetEntry(i)->name;
        // The length test comes first because size() - 4 would wrap around for a shorter name and
        // compare would throw.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".map") != 0) continue;
        void* bytes = nullptr;
        ASSERT_EQ(arc.Load(name.c_str(), &bytes, 0, 0), 1) << name;
        const uint8_t* begin = static_cast<const uint8_t*>(bytes);
        maps[name].assign(begin, begin + arc.GetEntry(i)->size);
        std::free(bytes);
    }

    for (int type = 0; type < 4; ++type) {
        for (int course = 0; course <= 3; ++course) {
            for (int set1 = 0; set1 < 2; ++set1) {
                for (int area = 0; area < 27; ++area) {
                    for (int round = 0; round < 10; ++round) {
                        for (int vs = 0; vs < 16; vs += 5) {
                            const std::string name =
                                RoundMapName(set1, type, course, area, round, round % 5, vs);
                            // An empty name means the combination has no map, so it is passed
                            // over.
                            if (name.empty()) continue;
                            const auto it = maps.find(name + ".map");
                            ASSERT_NE(it, maps.end()) << name;
                            const std::vector<uint8_t>& bytes = it->second;
                            auto map = CRoundMap::FromMemory(name.c_str(), bytes.data(), bytes.size());
                            ASSERT_TRUE(map) << name;
                            if (IsBattleType(type)) {
                                EXPECT_EQ(map->GetVariant(), 2) << name;
                                continue;
                            }
                            // The cells begin with row 0, so index c is a column of the top row.
                            // Column 0 is left unchecked.
                            for (int c = 1; c < map->GetWidth(); ++c) {
                                EXPECT_EQ(map->GetBoardCells()[c], kKindCeilingBlock) << name;
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
