/*
 * Runs the course choice as three scenes that hand over to one another: a way in over the title
 * menu, the screen itself and a way back. Drawing and control are tied together, because
 * DrawModePanel both draws the disc and moves its scale. The scenes therefore set panelState and
 * wait for the drawing to bring it back below kPanelGrowing. Within the main scene modeStep holds
 * what happens next, and the exits that fade wait until g_fadeStatus is black before they change
 * textures or scene. The choice itself is left in g_stage and, for 1P PUZZLE, in g_shooter[0].
 */
#include "src/screens/ModeSelect.h"

#include "src/base/CGameTaskList.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "src/base/TextureSets.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/DescriptionTicker.h"
#include "src/screens/PlayerSelect.h"
#include "src/screens/RouteMap.h"
#include "src/screens/SceneLinks.h"
#include "src/screens/TitleScene.h"

// One row for each game type. Positions are in 1/16 pixel, so the first entry's 2512, 3072 is
// pixel 157, 192. Short rows are filled up with empty entries, which would draw picture 0 at the
// corner if they were ever reached; ModeEntryCount keeps the cursor and the drawing away from
// them.
const ModeEntry ModeEntryTable[kModeGameTypes][kModeEntriesMax] = {
    {{2512, 3072, 3712, 0, 0, 0}, {3520, 4224, 3200, 1, 1, 1}, {4192, 5376, 3456, 2, 2, 2}},
    {{3008, 3456, 3200, 1, 3, 1}, {4096, 4736, 3072, 3, 4, 3}, {}},
    {{2752, 3072, 3200, 1, 5, 1}, {3584, 4224, 3072, 3, 6, 3}, {4128, 5376, 3968, 4, 7, -1}},
    {{3520, 4224, 2560, 5, 40, 1}, {}, {}},
};
// Must match the number of filled entries in each row of ModeEntryTable.
const int ModeEntryCount[kModeGameTypes] = {3, 2, 3, 1};

ModePanel g_modePanel;
int panelState = kPanelShown;

int modeCursor = 0;
int modeStep = kModeChoosing;
int modeChosen = 0;
int modeFrame = 0;
ModeHighlight modeHighlights[kModeEntriesMax];

namespace {

constexpr int kPanelLayer = 181;
constexpr int kPanelFadeStep = 12;
constexpr int kFadeStyleCircle = 2;

// The sub-step of the transitions over the title menu.
int s_transitionStep = 0;

// A game type outside the table falls back to 1P PUZZLE, so the result can index both tables.
int GameTypeShown() {
    return g_stage.gameType >= 0 && g_stage.gameType < kModeGameTypes ? g_stage.gameType : kGame1PPuzzle;
}

void DrawTitleMenuUnderPanel() {
    DrawMainMenu(g_title.frameCount, g_title.menuCursor);
    DrawModePanel(g_modePanel.x, g_modePanel.y, kPanelLayer, g_modePanel.alpha);
}

// Writes the choice and starts a fade, but changes no scene: modeStep names the exit, and
// ModeSelectSceneProc takes it once the screen is black. A negative value is no course number, so
// it becomes course 1 with collectRule set; other entries clear collectRule, so that an earlier
// choice does not linger.
void Decide() {
    const int type = GameTypeShown();
    const ModeEntry& entry = ModeEntryTable[type][modeCursor];
    modeChosen = 1;
    if (entry.value < 0) {
        g_stage.collectRule = 1;
        g_stage.course = 1;
    } else {
        g_stage.collectRule = 0;
        g_stage.course = entry.value;
    }
    RequestSE(kSeDecide);
    if (type != kGame1PPuzzle) {
        StartFadeDefault(&g_fadeStatus);
        modeStep = kModeToPlayerSelect;
        return;
    }
    // 1P PUZZLE skips the player select, so the character and colours are set here.
    g_shooter[0].character = 3;
    g_shooter[0].alternateColours = 0;
    StartFade(&g_fadeStatus, kFadeStyleCircle);
    if (modeCursor == 0) {
        g_stage.area = 0;
        g_stage.course = 0;
        modeStep = kModePractice;
    } else {
        modeStep = kModeToRouteMap;
    }
}

// OK is tested before cancel and cancel before movement, so a frame with several presses does only
// the first of these.
void Choose() {
    if (InputTest(0, kBindOk)) {
        Decide();
        return;
    }
    if (InputTest(0, kBindCancel)) {
        modeStep = kModeCancelled;
        // The disc grows from its small size until it reaches full scale. That takes 19 frames, as
        // 4096 + 19 * 2457 passes 49152, and the scene changes only then.
        panelState = kPanelGrowing;
        RequestSE(kSeCancel);
        return;
    }
    const int count = ModeEntryCount[GameTypeShown()];
    // A single entry leaves the cursor nowhere to go, so no cursor sound is asked for either.
    if (count < 2) return;
    if (InputTest(0, kBindUp)) {
        // Both directions wrap: with three entries, up from 0 gives 2 and down from 2 gives 0.
        modeCursor = modeCursor > 0 ? modeCursor - 1 : count - 1;
        RequestSE(kSeCursor);
    }
    if (InputTest(0, kBindDown)) {
        modeCursor = modeCursor < count - 1 ? modeCursor + 1 : 0;
        RequestSE(kSeCursor);
    }
}

}  // namespace

int32_t ModeSelectEnterSceneProc(int32_t phase, int32_t, int32_t) {
    if (phase == KEZ_SCENE_ENTER) {
        // The angle outlives the reset so that the disc does not jump to another position; its
        // speed starts again from 0.
        const int16_t angle = g_modePanel.angle;
        g_modePanel = ModePanel{};
        g_modePanel.angle = angle;
        // With the scale at 0 this state keeps the disc hidden while the emblem fades in.
        panelState = kPanelShrinking;
        s_transitionStep = 0;
        return 0;
    }
    if (phase != KEZ_SCENE_FRAME) return 0;
    DrawTitleMenuUnderPanel();
    if (s_transitionStep == 0) {
        // The fade takes 11 frames, since 11 * 12 = 132 is the first multiple to reach 128; the
        // excess is cut off. Only then does the disc start to grow.
        g_modePanel.alpha += kPanelFadeStep;
        if (g_modePanel.alpha >= 128) {
            g_modePanel.alpha = 128;
            panelState = kPanelGrowing;
            s_transitionStep = 1;
        }
    } else if (panelState < kPanelGrowing) {
        g_gameTaskList.SetNextScene(ModeSelectSceneProc, 0);
    }
    return 0;
}

int32_t ModeSelectSceneProc(int32_t phase, int32_t param, int32_t) {
    if (phase == KEZ_SCENE_ENTER) {
        if (param == 1) {
            // Coming back from the player select, the title's textures and the menu sounds have to
            // be loaded again before anything is drawn. The cursor keeps its place on this path.
            GrpReleaseAllTextures();
            if (!LoadTitleTextures()) return 1;
            ReleaseAllSE();
            if (!LoadMenuSE()) return 1;
            PlayBGM(kBgmSelect1, 1);
        } else {
            // 1P PUZZLE opens on its second entry, NORMAL, and the other game types on their
            // first.
            modeCursor = g_stage.gameType == kGame1PPuzzle ? 1 : 0;
        }
        modeChosen = 0;
        ResetDescriptionTicker();
        modeFrame = 0;
        for (ModeHighlight& h : modeHighlights) h = ModeHighlight{};
        modeStep = kModeChoosing;
        return 0;
    }
    if (phase != KEZ_SCENE_FRAME) return 0;
    // The route map has the screen to itself: the map's pictures now fill the slots that the
    // entries are drawn from.
    if (modeStep != kModeRouteMap) {
        DrawModeSelectEntries(modeCursor, modeChosen);
        // This counter drives the backdrop's scroll and the cursor's sway, so both stand still
        // while the route map is up.
        modeFrame += 1;
    }
    switch (modeStep) {
        case kModeChoosing:
            Choose();
            break;
        case kModeCancelled:
            if (panelState < kPanelGrowing) g_gameTaskList.SetNextScene(ModeSelectLeaveSceneProc, 0);
            break;
        case kModePractice:
            if (g_fadeStatus == kFadeBlack) {
                StopBGM();
                g_gameTaskList.SetNextScene(g_gameScene, 0);
            }
            break;
        case kModeToRouteMap:
            if (g_fadeStatus == kFadeBlack) {
                StopBGM();
                // The map's textures are loaded only on a black screen, since they replace the
                // pictures that the entries were drawn from. The route map is then set up with
                // argument 1 before the first frame call with 0.
                if (!LoadMapTextures()) return 1;
                BuildRouteMap();
                CentreRouteMap();
                routeStep = kRouteFromModeSelect;
                RunRouteMapScreen(1);
                modeStep = kModeRouteMap;
                PlayBGM(kBgmSelect2, 1);
            }
            break;
        case kModeRouteMap:
            if (RunRouteMapScreen(0) == 1) {
                StopBGM();
                g_gameTaskList.SetNextScene(g_gameScene, 0);
            }
            break;
        case kModeToPlayerSelect:
            if (g_fadeStatus == kFadeBlack) {
                StopBGM();
                g_gameTaskList.SetNextScene(PlayerSelectSceneProc, 0);
            }
            break;
        default:
            break;
    }
    return 0;
}

int32_t ModeSelectLeaveSceneProc(int32_t phase, int32_t, int32_t) {
    if (phase == KEZ_SCENE_ENTER) {
        s_transitionStep = 0;
        g_modePanel.alpha = 128;
        return 0;
    }
    if (phase != KEZ_SCENE_FRAME) return 0;
    DrawTitleMenuUnderPanel();
    if (s_transitionStep == 0) {
        // The disc must be gone before the emblem fades: from full scale it loses 2457 a frame and
        // reaches 0 on the 21st.
        if (g_modePanel.scale > 0)
            panelState = kPanelShrinking;
        else
            s_transitionStep = 1;
    } else {
        g_modePanel.alpha -= kPanelFadeStep;
        if (g_modePanel.alpha <= 0) g_gameTaskList.SetNextScene(TitleSceneProc, kTitleToMenu);
    }
    return 0;
}
