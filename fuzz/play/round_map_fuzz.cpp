// Round maps are outside input: any bytes either load as a sound map or are refused, and a map
// that loads sets up boards and answers shot lookups without reading outside itself.
#include <cstddef>
#include <cstdint>

#include "src/base/GameRandom.h"
#include "src/play/CPlayerField.h"
#include "src/play/CRoundMap.h"
#include "src/play/CStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<CRoundMap> map = CRoundMap::FromMemory("fuzz", data, size);
    if (!map) return 0;
    SeedRandom(static_cast<int>(size));
    for (int shot = 0; shot < 300; ++shot) GetMapShotColour(*map, shot);
    // The type follows the header so that puzzle, special-stage and battle set-ups all run.
    g_stage = CStage{};
    g_stage.gameType = map->GetHeader()[0] >> 6 == 1 ? kGame2PBattle : kGame1PPuzzle;
    g_stage.course = 3;
    g_stage.ParseMapHeader(*map);
    for (int player = 0; player < 2; ++player) {
        CPlayerField& field = g_playerField[player];
        field = CPlayerField{};
        field.player = player;
        if (!field.grid.Setup(&field, map->GetVariant(), map.get())) return 0;
        field.grid.ReachableColours();
        field.grid.ColoursPresent();
        if (!IsBattleType(g_stage.gameType)) break;
    }
    return 0;
}
