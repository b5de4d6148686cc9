/*
 * Runs the character selection frame by frame and hands over to the gameplay scene or back to the
 * mode select. The scene procedure drives RunPlayerSelect, which loads the set and, once
 * StepPlayerSelect reports an end, picks what follows by game type. StepPlayerSelect draws first
 * and takes input afterwards, so a choice shows on the next frame. The players pass through
 * selectState independently, while selectResult and selectHold carry the joint outcome from
 * ChooseAll to the fade. The set-up call has to come before the first frame call, because these
 * globals keep their values from the previous visit.
 */
#include "src/screens/PlayerSelect.h"

#include <algorithm>

#include "src/base/CGameTaskList.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SoundFrontEnd.h"
#include "src/base/TextureSets.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/ModeSelect.h"
#include "src/screens/SceneLinks.h"

const RosterEntry Roster[kRosterSize] = {
    {-1, 9}, {11, 3}, {12, 2}, {13, 6}, {14, 4}, {15, 5}, {16, 1}, {17, 7}, {18, 8}, {-1, 0},
};
// Runs parallel to Roster and is indexed by entry, not by character, so reordering one table means
// reordering the other. Entry 1 is character 3 and speaks voice 32.
const int RosterNameVoice[kRosterSize] = {40, 32, 37, 33, 35, 39, 34, 38, 36, 41};

int16_t selectCursor[2] = {1, 6};
int16_t selectState[2] = {kSelectChoosing, kSelectChoosing};
int16_t selectWait[2] = {0, 0};
int16_t weightLevel[2] = {2, 2};
int16_t altPicked[2] = {0, 0};
int selectResult = kSelectRunning;
int selectHold = 0;
int introRunning = 0;
int freshEntry = 1;
int selectStep = kSelectStepChoose;
FadeStatus selectFade = -1;

int32_t g_battleIndex = 0;
int32_t g_humanPlayer = 0;

namespace {

constexpr uint32_t kWordOk = 0x800080;
constexpr uint32_t kWordCancel = 0x1000100;
constexpr int kUnlockedFirstIcon = 19;  // entries 0 and 9 once the ending has been seen
constexpr int kDoneMarker = 6;
constexpr int kFillLayer = 161;
constexpr int kFadeStyleCircle = 2;
// Emblem positions are in sixteenths of a pixel: 8432 is x 527 and 1680 is x 105.
constexpr int kEmblemY = 1376;
constexpr int kEmblemXOneChooser = 8432;
constexpr int kEmblemXTwoPlayers = 1680;

int s_voiceDelay[2] = {0, 0};
int s_voiceId[2] = {0, 0};
int s_cancelCount = 0;
int s_fillAlpha = 0;
int s_doneMarker = 0;

int Choosers() {
    return g_stage.gameType == kGame2PBattle ? 2 : 1;
}

// Cancel is tested first and wins over OK in the same frame. It is only counted here; ChooseAll
// decides whether it may end the screen.
void Choose(int p, int choosers, int* pending) {
    if (InputTest(p, kBindCancel)) {
        s_cancelCount += 1;
        return;
    }
    const bool ok = InputTest(p, kBindOk) != 0;
    const bool alternate = InputTest(p, kBindSmallRight) != 0;
    if (ok || alternate) {
        const int entry = selectCursor[p];
        // A lone chooser skips the weight and lowers pending at once, so ChooseAll finishes in
        // this same frame. With two, the weight step comes first and pending stays as it is.
        if (choosers == 1) {
            selectState[p] = kSelectConfirmed;
            *pending -= 1;
        } else {
            selectState[p] = kSelectWeight;
        }
        g_shooter[p].character = Roster[entry].character;
        selectWait[p] = kPlayerSelectWait;
        altPicked[p] = alternate ? 1 : 0;
        // Player 2 plays in the second colours unless the choice swapped them.
        g_shooter[p].alternateColours = p ^ altPicked[p];
        if (choosers == 1)
            SetChosenAnim(p, 1);
        else
            SetSelectAnim(p, kSelectAnimPlate, 20);
        RequestSE(kSeDecide);
        // StepPlayerSelect counts this down and plays the voice on its tenth call from here, so
        // the name follows the decide sound instead of covering it.
        s_voiceDelay[p] = kNameVoiceDelay;
        s_voiceId[p] = RosterNameVoice[entry];
        return;
    }
    const PlayerInputWord w = g_playerInputWord[p];
    // One direction is taken per frame, vertical before horizontal, so up and left together move
    // up.
    const int step = w & kInputUp      ? -1
                     : w & kInputDown  ? 1
                     : w & kInputLeft  ? -kRosterColumn
                     : w & kInputRight ? kRosterColumn
                                       : 0;
    if (step == 0) return;
    const int to = MoveSelectCursor(selectCursor[p], step);
    // A sideways step from entry 5 lands on 0; while that is locked the next step wraps back to 5,
    // and the press passes with no sound or animation.
    if (to == selectCursor[p]) return;
    RequestSE(kSeCursor);
    SetSelectAnim(p, kSelectAnimPortrait, 30);
    selectCursor[p] = static_cast<int16_t>(to);
}

// 2P BATTLE: the weight of the attacks this player sends. OK here is the binding alone; the
// Enter key does not count.
void SetWeight(int p) {
    // The level stays within 0 to 4, and a press at either end does nothing. The handicap is
    // written on confirming only, so changing the level alone does not reach the shooter.
    const PlayerInputWord w = g_playerInputWord[p];
    if (w & kWordOk) {
        selectState[p] = kSelectConfirmed;
        selectWait[p] = kPlayerSelectWait;
        SetChosenAnim(p, 1);
        g_shooter[p].handicap = weightLevel[p];
        RequestSE(kSeDecide);
    } else if (w & kWordCancel) {
        selectState[p] = kSelectChoosing;
        selectWait[p] = kPlayerSelectWait;
        altPicked[p] = 0;
        SetSelectAnim(p, kSelectAnimPlate, 20);
        RequestSE(kSeCancel);
    } else if (w & kInputLeft) {
        if (weightLevel[p] > 0) {
            weightLevel[p] -= 1;
            RequestSE(kSeCursor);
        }
    } else if (w & kInputRight) {
        if (weightLevel[p] < kWeightLevels - 1) {
            weightLevel[p] += 1;
            RequestSE(kSeCursor);
        }
    }
}

// Recounts from scratch each frame how many choosers are still open. A player who is waiting or
// choosing keeps the count up, so in 2P BATTLE the end comes only in a frame where both are
// confirmed and both waits have run out.
void ChooseAll(int choosers) {
    int pending = choosers;
    s_cancelCount = 0;
    for (int p = 0; p < choosers; ++p) {
        // Input is ignored until the screen's fade has finished; the count stays above zero
        // meanwhile.
        if (g_fadeStatus != kFadeDone) continue;
        if (selectWait[p] > 0) {
            selectWait[p] -= 1;
            continue;
        }
        switch (selectState[p]) {
            case kSelectChoosing:
                Choose(p, choosers, &pending);
                break;
            case kSelectWeight:
                SetWeight(p);
                break;
            // Reached in 2P BATTLE only, since a lone chooser goes from confirmed to done within
            // one frame. Until the other player is ready, cancel still returns to the weight.
            case kSelectConfirmed:
                if (g_playerInputWord[p] & kWordCancel) {
                    RequestSE(kSeCancel);
                    SetChosenAnim(p, 0);
                    selectState[p] = kSelectWeight;
                    selectWait[p] = 0;
                } else {
                    pending -= 1;
                }
                break;
            default:
                break;
        }
    }
    if (pending < 1) {
        selectState[0] = selectState[1] = kSelectDone;
        // Needs the character and colours that Choose has just stored for player 1, and has to run
        // before LoadOpponentPicture reads the opponent's colours.
        PrepareCpuOpponent();
        s_fillAlpha = 0;
        selectResult = kSelectAllChosen;
        selectHold = kPlayerSelectHold;
    }
    // One player's cancel is enough to leave for both. After a continue freshEntry is 0 and the
    // count has no effect.
    if (s_cancelCount > 0 && freshEntry == 1) {
        RequestSE(kSeCancel);
        selectResult = kSelectCancelled;
        selectHold = 10;
    }
}

// The mode select's emblem comes down and then goes aside for the portraits.
void MoveEmblem() {
    ModePanel& p = g_modePanel;
    const int targetX = Choosers() == 2 ? kEmblemXTwoPlayers : kEmblemXOneChooser;
    // First down, then sideways, 256 units or 16 pixels a frame. The min and max stop it exactly
    // on the target when the last step would overshoot.
    if (p.y < kEmblemY)
        p.y = static_cast<int16_t>(std::min(p.y + 256, kEmblemY));
    else if (p.x > targetX)
        p.x = static_cast<int16_t>(std::max(p.x - 256, targetX));
    const KezRect emblem{0, 0, 64, 64};
    GrpDrawSprite(p.x / 16, p.y / 16 - 16, 4, &emblem, 137);
}

void DrawScreen() {
    const int choosers = Choosers();
    DrawSelectBackdrop();
    DrawPlayerSelectHeader();
    DrawSelectFrame();
    DrawSelectColumns();
    DrawSelectPortraits();
    if (g_stage.gameType == kGameCpuBattle || g_stage.gameType == kGame2PBattle) DrawNamePlates();
    if (choosers == 2) {
        DrawSidePanel(0);
        DrawSidePanel(1);
    }
    for (int p = 0; p < choosers; ++p) {
        DrawSelectCursor(p);
        DrawSelectAnim(p);
        DrawChosenAnim(p);
    }
    MoveEmblem();
    // The fly-in advances after the board is drawn and is no longer stepped once it reports the
    // end, 34 frames after the reset: 16 for an icon plus 2 for each of the 9 that follow the
    // first.
    if (introRunning && StepSelectFlyIn()) introRunning = 0;
}

int LoadOpponentPicture() {
    const int battle = std::clamp(static_cast<int>(g_battleIndex), 0, kCpuOpponents - 1);
    return LoadNextOpponentTextures(CpuOpponentCharacter(battle), g_shooter[1].alternateColours);
}

}  // namespace

// Entries out of range count as locked. Once the ending has been seen, the two entries marked -1
// open up: entry 0 takes slot 19 and entry 9 slot 20.
int RosterIconSlot(int entry) {
    if (entry < 0 || entry >= kRosterSize) return kRosterLocked;
    if (Roster[entry].iconSlot >= 0) return Roster[entry].iconSlot;
    if (!g_stage.endingSeen) return kRosterLocked;
    return entry == 0 ? kUnlockedFirstIcon : kUnlockedFirstIcon + 1;
}

int MoveSelectCursor(int from, int step) {
    int at = from;
    // Every entry is visited once at most, so a roster with nothing open cannot hold it here.
    for (int i = 0; i < kRosterSize; ++i) {
        // The second remainder keeps the index positive, as C++ gives -1 % 10 as -1: up from 0
        // becomes 9. Down from 4 goes on to 5, so vertical moves run through both columns.
        at = ((at + step) % kRosterSize + kRosterSize) % kRosterSize;
        if (RosterIconSlot(at) >= 0) return at;
    }
    return from;
}

void PrepareCpuOpponent() {
    if (g_stage.gameType != kGameCpuBattle) return;
    const int battle = std::clamp(static_cast<int>(g_battleIndex), 0, kCpuOpponents - 1);
    // Only a mirror match needs care: if player 1 took the second colours the opponent gets 0,
    // otherwise 1. Any other opponent keeps the first colours.
    const bool mirror = CpuOpponentCharacter(battle) == g_shooter[0].character;
    g_shooter[1].alternateColours = mirror ? (g_shooter[0].alternateColours ? 0 : 1) : 0;
}

void ResetBattleCursor() {
    g_battleIndex = 0;
    g_humanPlayer = 0;
}

int StepPlayerSelect(int init) {
    if (init) {
        selectResult = kSelectRunning;
        selectFade = -1;
        selectHold = 0;
        ResetSelectArt();
        introRunning = 1;
        for (int p = 0; p < 2; ++p) altPicked[p] = 0, s_voiceDelay[p] = 0;
        const int a = Random();
        const int b = Random();
        LayoutSelectTunnel(a, b);
        return 0;
    }
    DrawScreen();
    // Counted before the hold is checked, so the name is still spoken while input is already
    // closed.
    for (int p = 0; p < 2; ++p)
        if (s_voiceDelay[p] > 0 && --s_voiceDelay[p] == 0) RequestSE(s_voiceId[p]);
    if (selectHold > 0) {
        // The hold, the fly-in and the outcome exclude one another: no input is read and no fade
        // starts until the first two are over.
        selectHold -= 1;
    } else if (!introRunning) {
        if (selectResult == kSelectCancelled) {
            if (selectFade == -1) StartFadeDefault(&selectFade);
            if (selectFade == kFadeBlack) return -1;
        } else if (selectResult == kSelectAllChosen) {
            // The darkening takes 33 frames at 4 a frame; the 33rd gives 132, which is cut to 128
            // and sets the marker, so this same call returns 1.
            s_fillAlpha += 4;
            if (s_fillAlpha > 128) {
                s_fillAlpha = 128;
                s_doneMarker = kDoneMarker;
            }
            const KezRect screen{0, 0, 640, 480};
            const GrpColor black{0, 0, 0};
            GrpFillRect(&screen, s_fillAlpha, &black, kFillLayer);
        } else {
            ChooseAll(Choosers());
        }
    }
    return s_doneMarker == kDoneMarker ? 1 : 0;
}

int RunPlayerSelect(int init, int afterContinue) {
    if (init) {
        selectStep = kSelectStepChoose;
        // After a continue the cursors and the battle index survive, while the states, waits and
        // weights start over either way.
        freshEntry = afterContinue == 0 ? 1 : 0;
        if (freshEntry) ResetBattleCursor();
        // StepPlayerSelect's own set-up leaves this marker alone; if it stayed set, the first
        // frame would already report the end.
        s_doneMarker = 0;
        for (int p = 0; p < 2; ++p) {
            selectState[p] = kSelectChoosing;
            selectWait[p] = 0;
            weightLevel[p] = 2;
        }
        if (freshEntry) {
            selectCursor[0] = 1;
            selectCursor[1] = 6;
        }
        g_modePanel.x = kPanelHomeX;
        g_modePanel.y = kPanelHomeY;
        GrpReleaseAllTextures();
        if (!LoadSelectTextures(g_stage.gameType == kGame2PBattle)) return -1;
        ReleaseAllSE();
        if (!LoadNameEntrySE()) return -1;
        PlayBGM(kBgmSelect2, 1);
        StepPlayerSelect(1);
        return 0;
    }
    switch (selectStep) {
        case kSelectStepOpponent:
            return HoldThenFade(0) == 1 ? 1 : 0;
        case kSelectStepLevelMap:
            // g_challengeLevelScreen may be null; the level map then counts as finished at once.
            if (g_challengeLevelScreen && g_challengeLevelScreen(0) != 1) return 0;
            StopBGM();
            return 1;
        default:
            break;
    }
    const int r = StepPlayerSelect(0);
    if (r == -1) return freshEntry ? 2 : 0;
    if (r != 1) {
        // The tunnel scrolls during the fly-in and the choice, and stands still once the outcome
        // is fixed.
        if (selectResult == kSelectRunning) AdvanceSelectScroll();
        return 0;
    }
    StopBGM();
    StartFadeFromBlack(&g_fadeStatus, kFadeStyleCircle);
    if (g_stage.gameType == kGameChallenge) {
        g_grpDrawSkip = 1;
        if (!LoadMapTextures()) return -1;
        g_stage.depth = 0;
        g_stage.round = 0;
        if (g_challengeLevelScreen) g_challengeLevelScreen(1);
        PlayBGM(kBgmTaisen3, 1);
        // Moving selectStep on keeps later frames out of StepPlayerSelect, which would go on
        // returning 1 and start this set-up again.
        selectStep = kSelectStepLevelMap;
        return 0;
    }
    if (g_stage.gameType == kGameCpuBattle && freshEntry) {
        g_grpDrawSkip = 1;
        if (!LoadOpponentPicture()) return -1;
        HoldThenFade(1);
        selectStep = kSelectStepOpponent;
        return 0;
    }
    return 1;
}

// A return of 1 ends the program, here after a failed load. On entry, param is passed on as
// afterContinue, so 0 means a fresh selection.
int32_t PlayerSelectSceneProc(int32_t phase, int32_t param, int32_t) {
    if (phase == KEZ_SCENE_ENTER) return RunPlayerSelect(1, param) < 0 ? 1 : 0;
    if (phase != KEZ_SCENE_FRAME) return 0;
    switch (RunPlayerSelect(0, 0)) {
        case -1:
            return 1;
        case 2:
            StopBGM();
            g_gameTaskList.SetNextScene(ModeSelectSceneProc, 1);
            break;
        case 1:
            g_gameTaskList.SetNextScene(g_gameScene, 0);
            break;
        default:
            break;
    }
    return 0;
}
