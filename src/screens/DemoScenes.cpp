/*
 * Plays two demo matches and hands control back to the title: a puzzle driven by a recorded key
 * file and a two-player battle. Each scene sets up the stage, has RunDemo load and start the
 * match, then calls it once per frame until the frame limit or a key press. The replay depends on
 * the match's random stream starting from the recording's seed, so choices that are mere
 * decoration use std::rand instead. Leaving a scene reseeds that stream and puts back the stage
 * setting saved on entry.
 */
#include "src/screens/DemoScenes.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "kezlib/KezReport.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameArchives.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "src/base/TextureSets.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/GameScene.h"

namespace {

constexpr const char* kSource = "src\\DemoScene";

// The title's parameters for the way back: the ranking pages that follow each demo.
enum : int32_t { kTitleAfterReplay = 3, kTitleAfterBattle = 4 };

constexpr int kDemoCharacters[8] = {1, 2, 3, 4, 5, 6, 7, 8};
// Draws of Random thrown away after each of the first frames of a demo.
constexpr int kDemoWarmUpFrames = 10;

std::unique_ptr<uint8_t[]> s_demoInput;
int s_demoNumber = 0;
int s_demoSeed = 0;
int32_t s_savedAnotherSet = 0;

bool QuitPressed() {
    return InputTest(0, kBindOk) || InputTest(0, kBindCancel);
}

void ReturnToTitle(int32_t param) {
    // The music stops even when no title scene is set; only the scene change depends on it.
    StopBGM();
    if (g_matchScreens.titleScene) g_gameTaskList.SetNextScene(g_matchScreens.titleScene, param);
}

// The recording, zero past its end. 1/0.
int ReadRecording() {
    // The old recording is freed first, so two buffers are never held at once.
    s_demoInput.reset();
    s_demoInput.reset(new (std::nothrow) uint8_t[kDemoBufferSize]());
    if (!s_demoInput) {
        KezErrorReport("メモリ確保エラー\n", kSource, __LINE__);
        return 0;
    }
    // Which recording is a decoration: the platform's generator, never the match's.
    s_demoNumber = std::rand() % kDemoFileCount;
    char name[32];
    std::snprintf(name, sizeof name, "demokey%d.dat", s_demoNumber);
    // Load gets the address of a local copy of the pointer, so s_demoInput stays the owner.
    void* buffer = s_demoInput.get();
    if (!g_dataArchive.Load(name, &buffer, kDemoFileSize, 0)) {
        KezErrorReportF(kSource, __LINE__, "デモデータ [ %s ] を %d バイト読めませんでした\n", name,
                        kDemoFileSize);
        s_demoInput.reset();
        return 0;
    }
    // Byte 0 is the seed, so it lies between 0 and 255; the keys start at byte 1.
    s_demoSeed = s_demoInput[0];
    return 1;
}

// The stage as both demos begin it; the round set is always the normal one.
void SetUpDemoStage(int gameType, int area) {
    g_stage.cpuDriven = 1;
    // Kept for LeaveDemo, which puts it back so that the demo doesn't change the player's choice
    // of round set.
    s_savedAnotherSet = g_stage.anotherSet;
    g_stage.anotherSet = 0;
    g_stage.gameType = gameType;
    g_stage.course = 1;
    g_stage.collectRule = 0;
    g_stage.depth = 0;
    g_stage.area = area;
    g_stage.round = 0;
    GrpReleaseAllTextures();
    ReleaseAllSE();
}

void LeaveDemo() {
    GrpResetOrder();
    // Gives the play that follows a new stream, with a seed from 0 to 65534, instead of the rest
    // of the demo's.
    SeedRandom(std::rand() % 0xFFFF);
    g_stage.anotherSet = s_savedAnotherSet;
}

}  // namespace

// Null while no recording is loaded. The buffer belongs to this code and is freed when the replay
// scene ends, so the pointer must not be kept beyond that.
uint8_t* DemoInput() {
    return s_demoInput.get();
}

int DemoFileNumber() {
    return s_demoNumber;
}

int DemoSeed() {
    return s_demoSeed;
}

// Returns -1 when the set-up fails, 1 once the limit is reached, else 0. The set-up reads the game
// type, so SetUpDemoStage must have run before it.
int RunDemo(int frameLimit, int init) {
    if (init) {
        // The characters are decorations as well: the match's stream must not see them chosen.
        for (int p = 0; p < 2; ++p) {
            // Scales 0..32767 down to an index 0..7: a draw of 16384 gives 131072 >> 15 = 4, which
            // picks character 5.
            int character = kDemoCharacters[(8 * (std::rand() % 32768)) >> 15];
            // In the puzzle 6 stands in for 5, so player 1 gets it twice as often as the others.
            if (p == 0 && character == 5 && g_stage.gameType == kGame1PPuzzle) character = 6;
            g_shooter[p].character = static_cast<int16_t>(character);
            g_shooter[p].alternateColours = p;
            g_shooter[p].handicap = 0;
        }
        g_stage.continued = 1;
        g_stage.inputAllowed = 1;
        if (!g_stage.BeginGame() || !LoadGameTextures() || !LoadGameSE() || !StartGame(g_dataArchive, 0))
            return -1;
        GrpResetOrder();
        InputSetRepeatDefault();
        return 0;
    }
    // Tested before the step, so the match stands still once the limit is reached and further
    // calls keep answering 1.
    if (g_stage.frameCounter >= frameLimit) return 1;
    // An exact match, so that the fade starts once and not again on each later frame.
    if (g_stage.frameCounter == frameLimit - kDemoFadeLead) StartFadeDefault(&g_fadeStatus);
    g_stage.GameStep();
    g_stage.frameCounter += 1;
    // The counter has already gone up, so a demo that starts at 0 makes nine extra draws, at
    // counts 1 to 9. They move the match's stream on, so changing their number changes how a
    // replay plays out.
    if (g_stage.frameCounter < kDemoWarmUpFrames) Random();
    return 0;
}

int32_t DemoReplaySceneProc(int32_t phase, int32_t, int32_t) {
    switch (phase) {
        case KEZ_SCENE_ENTER:
            if (!ReadRecording()) return 1;
            // Must come before RunDemo's set-up, so that whatever the match draws while it starts
            // already comes from the recorded seed.
            SeedRandom(s_demoSeed);
            FixRulesForDemo(1);
            SetUpDemoStage(kGame1PPuzzle, 0);
            if (RunDemo(kDemoFrames, 1) < 0) return 1;
            g_stage.inputAllowed = 1;
            g_shooter[0].ReleaseField();
            g_stage.aimEnabled = 1;
            PlayBGM(kBgmGame1 + std::rand() % 3, 1);
            return 0;
        case KEZ_SCENE_FRAME:
            if (!s_demoInput) return 0;
            // Tested before the recorded keys overwrite player 1's input word below, so that the
            // person at the machine can end the demo.
            if (QuitPressed()) ReturnToTitle(kTitleAfterReplay);
            // The recording's keys replace whatever the poll read, pad bits and all.
            g_playerInputWord[0] = s_demoInput[static_cast<size_t>(g_stage.frameCounter) + 1];
            if (RunDemo(kDemoFrames, 0) == 1) ReturnToTitle(kTitleAfterReplay);
            return 0;
        case KEZ_SCENE_LEAVE:
            s_demoInput.reset();
            FixRulesForDemo(0);
            LeaveDemo();
            return 0;
        default:
            return 0;
    }
}

int32_t DemoBattleSceneProc(int32_t phase, int32_t, int32_t) {
    switch (phase) {
        case KEZ_SCENE_ENTER:
            // No seed is set here, so the battle goes on from wherever the random stream stands.
            SetUpDemoStage(kGame2PBattle, 3);
            if (RunDemo(kDemoFrames, 1) < 0) return 1;
            g_stage.inputAllowed = 1;
            g_shooter[0].ReleaseField();
            g_shooter[1].ReleaseField();
            g_stage.aimEnabled = 1;
            PlayBGM(kBgmTaisen2 + std::rand() % 2, 1);
            return 0;
        case KEZ_SCENE_FRAME: {
            const bool quit = QuitPressed();
            // RunDemo comes first in the test, so the match still gets its step on the frame where
            // a key ends the demo.
            if (RunDemo(kDemoFrames, 0) == 1 || quit) ReturnToTitle(kTitleAfterBattle);
            return 0;
        }
        case KEZ_SCENE_LEAVE:
            LeaveDemo();
            return 0;
        default:
            return 0;
    }
}
