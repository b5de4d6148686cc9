#include <gtest/gtest.h>

#include <map>

#include "src/play/CRoundMap.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Every map the game can ask for is in the sample archive and loads; battle boards are the
// 8-column variant, and puzzle boards hang from a full row of ceiling blocks.
TEST(SampleMaps, EveryRoundHasAMapThatLoads) {
    sampledata::SampleSet set;
    std::string error;
    ASSERT_TRUE(sampledata::BuildSampleData(&set, &error)) << error;
    std::map<std::string, const kezpack::ArchiveEntry*> entries;
    for (const auto& e : set.Data()) entries[e.name] = &e;

    for (int type = 0; type < 4; ++type) {
        for (int course = 0; course <= 3; ++course) {
            for (int set1 = 0; set1 < 2; ++set1) {
                for (int area = 0; area < 27; ++area) {
                    for (int round = 0; round < 10; ++round) {
                        for (int vs = 0; vs < 16; vs += 5) {
                            const std::string name =
                                RoundMapName(set1, type, course, area, round, round % 5, vs);
                            if (name.empty()) continue;
                            const auto it = entries.find(name + ".map");
                            ASSERT_NE(it, entries.end()) << name;
                            const auto& bytes = it->second->data;
                            auto map = CRoundMap::FromMemory(name.c_str(), bytes.data(), bytes.size());
                            ASSERT_TRUE(map) << name;
                            if (IsBattleType(type)) {
                                EXPECT_EQ(map->GetVariant(), 2) << name;
                                continue;
                            }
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
