// The gameplay scene over the sample archives: the real renderer on the recording 3D device, the
// game's match view and field events, and the between-round screens of other parts replaced by
// scripts, so that a test can end rounds at will and take every road between them.
#pragma once

#include <functional>
#include <vector>

#include "platform/plat_gfx_record.h"
#include "scene/SceneKit.h"
#include "src/base/GameArchives.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CGameFieldEvents.h"
#include "src/play/CGameMatchView.h"
#include "src/play/CMatchView.h"
#include "src/play/CShooter.h"
#include "src/screens/GameScene.h"
#include "testkit/Samples.h"

namespace scenetest {

// Where the title would take over: the parameters it was entered with. Like the title, it
// deletes every task as it enters.
inline std::vector<int> g_titleEntries;
inline int32_t TitleStub(int32_t phase, int32_t param, int32_t) {
    if (phase == KEZ_SCENE_ENTER) {
        g_titleEntries.push_back(param);
        g_gameTaskList.DeleteAll();
    }
    return 0;
}

struct MatchSceneTest : ScreenTest {
    plat::RecordingGfxDevice device;
    MatchScreens saved = g_matchScreens;

    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(GrpInit(nullptr, 0), 1);
        ASSERT_TRUE(testkit::CopySample("Plink.kez"));
        ASSERT_EQ(g_dataArchive.Open("Plink.kez"), 1);
        GrpSetDataArchive(&g_dataArchive);
        SoundSetArchives(&g_dataArchive, nullptr);
        SetMatchView(&g_gameMatchView);
        SetFieldEvents(&g_gameFieldEvents);
        for (ScreenScript& s : g_screenScripts) s = ScreenScript{};
        g_titleEntries.clear();
        g_matchScreens.runRoundClearScreen = ScriptedScreen<kScriptRoundClear>;
        g_matchScreens.runRouteMapScreen = ScriptedScreen<kScriptRouteMap>;
        g_matchScreens.playLetterBanner = ScriptedScreen<kScriptCaption>;
        g_matchScreens.runChallengeLevelScreen = ScriptedScreen<kScriptChallengeLevel>;
        g_matchScreens.runChallengeResultScreen = ScriptedScreen<kScriptChallengeResult>;
        g_matchScreens.runPlayerSelect = ScriptedPlayerSelect;
        g_matchScreens.runNameEntry = ScriptedScreen<kScriptNameEntry>;
        g_matchScreens.runGameOverScreen = ScriptedScreen<kScriptGameOver>;
        g_matchScreens.startBestSequence = ScriptedStartBest;
        g_matchScreens.runBestSequence = ScriptedScreen<kScriptBest>;
        g_matchScreens.runEnding = ScriptedScreen<kScriptEnding>;
        g_matchScreens.titleScene = TitleStub;
    }
    void TearDown() override {
        g_matchScreens = saved;
        g_gameTaskList.DeleteAll();
        g_gameTaskList.currentScene = nullptr;
        SetFieldEvents(nullptr);
        SetMatchView(nullptr);
        GrpReleaseAllTextures();
        SoundSetArchives(nullptr, nullptr);
        GrpSetDataArchive(nullptr);
        GrpTerm();
        g_dataArchive.Close();
        ScreenTest::TearDown();
    }

    // A new game of the type as the front end hands it over; the first update enters the scene
    // and runs its first frame.
    void Begin(int gameType, int course, int area = 0, int characters0 = 3, int characters1 = 6) {
        g_stage.gameType = gameType;
        g_stage.course = course;
        g_stage.area = area;
        g_shooter[0].character = static_cast<int16_t>(characters0);
        g_shooter[1].character = static_cast<int16_t>(characters1);
        g_shooter[1].alternateColours = 1;
        g_gameTaskList.SetNextScene(GameSceneProc, 0);
        ASSERT_EQ(Update(), 0);
        ASSERT_EQ(g_gameTaskList.currentScene, GameSceneProc);
    }
    static int Phase() { return g_matchPhase.phase; }
    static int Sub() { return g_matchPhase.subCounter; }
    // Updates until the condition holds; the updates it took, or -1 after the limit.
    int RunUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            if (Update() == 255) return -1;
            if (done()) return n;
        }
        return -1;
    }
    int RunToPhase(int phase, int limit = 2000) {
        return RunUntil([phase] { return Phase() == phase; }, limit);
    }
    // From a round's load to its play, then its end as the field would report it.
    void PlayTo(bool lost, int loser = 0) {
        ASSERT_GT(RunToPhase(kPhasePlay), 0);
        if (lost) {
            g_stage.lost = 1;
        } else {
            g_stage.cleared = 1;
        }
        g_stage.loser = loser;
        ASSERT_EQ(Update(), 0);
    }
};

}  // namespace scenetest
