// Test kit for the match's drawing: the effects' draw queue (every texture slot reading as
// loaded, an empty task list, the draw log and one update), recorded sounds and effects, and a
// round set up from a readable map (the rules' own view, which loads nothing, stays in place for
// the set-up).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../fx/FxKit.h"
#include "../play/PlayKit.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"

namespace viskit {

using fxkit::SourceOf;

struct VisTest : fxkit::DrawQueueTest {
    void SetUp() override {
        DrawQueueTest::SetUp();
        SetSaveDefaults(&g_saveBlock);
    }

    // A round of the game type on the map, both players in the battles, input allowed.
    void Start(int gameType, const playkit::MapBuilder& map, int character = 1) {
        ClearGameWork();
        g_stage.gameType = gameType;
        g_stage.course = gameType == kGame2PBattle ? 3 : 1;
        map_ = map.Load();
        ASSERT_TRUE(map_);
        g_stage.ParseMapHeader(*map_);
        const int players = IsBattleType(gameType) ? 2 : 1;
        if (players == 2) {
            g_shooter[0].opponent = &g_shooter[1];
            g_shooter[1].opponent = &g_shooter[0];
        }
        for (int p = 0; p < players; ++p) {
            g_shooter[p].character = static_cast<int16_t>(character);
            ASSERT_EQ(g_playerField[p].Init(p, gameType, map_->GetVariant(), p, map_.get()), 1);
            ASSERT_EQ(g_shooter[p].SetupForRound(&g_playerField[p], p, map_.get(), 0), 1);
        }
        g_stage.inputAllowed = 1;
        g_stage.aimEnabled = 1;
        g_playerInputWord[0] = g_playerInputWord[1] = 0;
        events.Clear();
        GrpResetOrder();
    }

    static std::vector<DrawOrder> OfSlot(int slot) {
        return LogWhere([slot](const DrawOrder& e) { return e.slot == slot; });
    }

    CShooter& Shooter(int p = 0) { return g_shooter[p]; }
    CPlayerField& Field(int p = 0) { return g_playerField[p]; }

    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events;
};

}  // namespace viskit
