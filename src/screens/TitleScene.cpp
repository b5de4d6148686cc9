/*
 * Runs the title as a state machine: each frame call goes to the function for g_title.state, which
 * draws, reads input and sets the next state. The usual path is backdrop, push start, logo zoom
 * and main menu, then the option screen and back, or a scene change to the mode select. A backdrop
 * left idle goes to the demos instead. The states share frameCount, which is zeroed where an
 * animation has to start over.
 */
#include "src/screens/TitleScene.h"

#include "src/base/CGameTaskList.h"
#include "src/base/GameBuild.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "src/base/TextureSets.h"
#include "src/play/CStage.h"
#include "src/screens/ModeSelect.h"
#include "src/screens/OptionScreen.h"
#include "src/screens/RankingPages.h"
#include "src/screens/SceneLinks.h"

TitleWork g_title;

namespace {

// The binding's bit in the low and in the high 16 bits of an input word; binding 3 would give
// 0x00080008.
constexpr uint32_t BothHalves(int binding) {
    return 1u << binding | 1u << (16 + binding);
}

}  // namespace

const uint32_t HiddenSequence[kHiddenSequenceLength] = {BothHalves(kBindRight), BothHalves(kBindDown),
                                                        BothHalves(kBindUp), BothHalves(kBindLeft)};

// A step counts when the word is exactly the expected bit in the low half, the high half or both,
// so an extra key in the same word breaks it. An empty word keeps the progress. A wrong word
// returns to the first step and is not itself tried as that step. Completing the sequence flips
// anotherSet, so entering it again switches back.
void CheckHiddenSequence(int reset) {
    if (reset) {
        g_title.sequencePos = 0;
        return;
    }
    if (g_saveBlock.allClearSeen == 0) return;
    const PlayerInputWord w = g_playerInputWord[0];
    if (w == 0) return;
    const uint32_t e = HiddenSequence[g_title.sequencePos];
    if (w != e && w != (e & 0xFFFFu) && w != (e & 0xFFFF0000u)) {
        g_title.sequencePos = 0;
        return;
    }
    if (++g_title.sequencePos < kHiddenSequenceLength) return;
    g_title.sequencePos = 0;
    if (g_stage.anotherSet == 0) {
        g_stage.anotherSet = 1;
        RequestSE(kSeDecide);
    } else {
        g_stage.anotherSet = 0;
        RequestSE(kSeCancel);
    }
}

namespace {

// The fresh start's set-up, also that of the ranking pages: the title set and the menu sounds
// loaded anew; 1/0.
int SetUpTitle() {
    // Tasks are deleted before the textures and sounds are released and loaded anew. A 0 makes
    // EnterTitle return 1.
    g_gameTaskList.DeleteAll();
    StopBGM();
    GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY);
    GrpReleaseAllTextures();
    if (!LoadTitleTextures()) return 0;
    ReleaseAllSE();
    if (!LoadMenuSE()) return 0;
    InputSetRepeatNone();
    return 1;
}

int32_t EnterTitle(int32_t param) {
    g_title.frameCount = 0;
    CheckHiddenSequence(1);
    switch (param) {
        // Skips the set-up, so the title's textures and menu sounds must still be loaded. It also
        // starts no music.
        case kTitleToMenu:
            g_title.state = kTitleMainMenu;
            return 0;
        case kTitleRankings0:
        case kTitleRankings1: {
            if (!SetUpTitle()) return 1;
            const int set = param == kTitleRankings0 ? 0 : 1;
            g_title.state = set == 0 ? kTitleRankingPages0 : kTitleRankingPages1;
            g_title.optionStep = 0;
            // This init call has to come before the frame calls, which pass 0 from TitleSceneProc.
            RunRankingDisplay(set, 1);
            return 0;
        }
        default:
            if (!SetUpTitle()) return 1;
            g_title.state = kTitleBackdrop;
            g_title.attractTimer = 0;
            return 0;
    }
}

void FrameBackdrop() {
    DrawTitleBackdrop();
    g_title.attractTimer += 1;
    // The replay leaves attractTimer running. The ranking entries do not clear it either, so a
    // backdrop reached through them counts on toward the battle demo, which does reset it.
    if (g_title.attractTimer == kAttractReplayFrames) {
        g_gameTaskList.SetNextScene(g_demoReplayScene, 0);
        return;
    }
    if (g_title.attractTimer >= kAttractBattleFrames) {
        g_gameTaskList.SetNextScene(g_demoBattleScene, 0);
        g_title.attractTimer = 0;
        return;
    }
    if (InputTest(0, kBindOk)) {
        g_title.state = kTitlePushStart;
        g_title.frameCount = 0;
    }
    CheckHiddenSequence(0);
}

void FramePushStart() {
    DrawPushStart(g_title.frameCount);
    g_title.frameCount += 1;
    if (InputTest(0, kBindOk)) {
        g_title.state = kTitleLogoZoom;
        g_title.frameCount = 0;
        RequestSE(kSeDecide);
        // The 16-bit build has no zoom: the prompt fades to black and the menu comes up.
        if (GameIs16Bit()) StartFadeDefault(&g_fadeStatus);
    }
    CheckHiddenSequence(0);
}

void EnterMainMenu() {
    g_title.state = kTitleMainMenu;
    g_title.frameCount = 0;
    PlayBGM(kBgmSelect1, 1);
}

void FrameLogoZoom() {
    if (GameIs16Bit()) {
        DrawPushStart(g_title.frameCount);
        g_title.frameCount += 1;
        // Waits for the fade that FramePushStart began; the prompt keeps animating until the
        // screen is black.
        if (g_fadeStatus == kFadeBlack) EnterMainMenu();
        return;
    }
    DrawLogoZoom(g_title.frameCount);
    g_title.frameCount += 1;
    // Tested after the increment, so frame kLogoZoomFrames is still drawn. DrawMainMenu uses that
    // same frame as its background, and the change to the menu shows no jump.
    if (g_title.frameCount > kLogoZoomFrames) EnterMainMenu();
}

void FrameMainMenu() {
    DrawMainMenu(g_title.frameCount, g_title.menuCursor);
    g_title.frameCount += 1;
    if (InputTest(0, kBindOk)) {
        RequestSE(kSeDecide);
        if (g_title.menuCursor == kTitleMenuOption) {
            OpenOptionScreen();
            g_title.state = kTitleOption;
            g_title.optionStep = 0;
            StartFadeDefault(&g_fadeStatus);
        } else {
            // The menu row is used directly as the game type, so the order of the items must match
            // the game type numbers.
            g_stage.gameType = g_title.menuCursor;
            g_gameTaskList.SetNextScene(ModeSelectEnterSceneProc, 0);
        }
        return;
    }
    if (InputTest(0, kBindCancel)) {
        // menuCursor is left alone, so the next visit to the menu opens on the same item.
        g_title.state = kTitleBackdrop;
        g_title.frameCount = 0;
        g_title.attractTimer = 0;
        StopBGM();
        RequestSE(kSeCancel);
        return;
    }
    // The cursor stops at both ends instead of wrapping, and the sound is requested only when it
    // moves.
    if (InputTest(0, kBindUp)) {
        if (g_title.menuCursor > 0) {
            g_title.menuCursor -= 1;
            RequestSE(kSeCursor);
        }
    }
    if (InputTest(0, kBindDown)) {
        if (g_title.menuCursor < kTitleMenuItems - 1) {
            g_title.menuCursor += 1;
            RequestSE(kSeCursor);
        }
    }
}

// Step 0 keeps the menu on screen while the fade begun in FrameMainMenu goes to black, step 1 runs
// the option screen until it answers 1, and the last step draws the menu again until the fade is
// done. The menu's input is not read in any of them, so a press during a fade cannot move the
// cursor.
void FrameOption() {
    switch (g_title.optionStep) {
        case 0:
            DrawMainMenu(g_title.frameCount, g_title.menuCursor);
            g_title.frameCount += 1;
            if (g_fadeStatus == kFadeBlack) g_title.optionStep = 1;
            break;
        case 1:
            if (RunOptionScreen(kOptionScreen, 0) == 1) g_title.optionStep = 2;
            break;
        default:
            DrawMainMenu(g_title.frameCount, g_title.menuCursor);
            g_title.frameCount += 1;
            if (g_fadeStatus == kFadeDone) g_title.state = kTitleMainMenu;
            break;
    }
}

}  // namespace

int32_t TitleSceneProc(int32_t phase, int32_t param, int32_t) {
    if (phase == KEZ_SCENE_ENTER) return EnterTitle(param);
    if (phase != KEZ_SCENE_FRAME) return 0;
    // OK is tested once an update, and only where it is read: a new Enter press counts between
    // tests, so a test here would take it from the option screen and the ranking pages.
    switch (g_title.state) {
        case kTitleBackdrop:
            FrameBackdrop();
            break;
        case kTitlePushStart:
            FramePushStart();
            break;
        case kTitleLogoZoom:
            FrameLogoZoom();
            break;
        case kTitleMainMenu:
            FrameMainMenu();
            break;
        case kTitleOption:
            FrameOption();
            break;
        case kTitleRankingPages0:
        case kTitleRankingPages1:
            // When the pages answer 1 the title goes on to the backdrop without a scene change,
            // using the textures SetUpTitle loaded on entry.
            if (RunRankingDisplay(g_title.state == kTitleRankingPages0 ? 0 : 1, 0) == 1)
                g_title.state = kTitleBackdrop;
            break;
        default:
            break;
    }
    return 0;
}
