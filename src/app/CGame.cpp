/*
 * Brings the game's subsystems up and down and carries one frame through them. Update polls the
 * input, lets the task list run the current scene and queues drawing; Draw then flushes that queue
 * to the screen. Scene changes go through nextScene of g_gameTaskList, which Init sets to the logo
 * and Pause to the title. Init comes before the frames and Exit after them, and deviceMade_ tells
 * Exit whether the display ever came up.
 */
#include "src/app/CGame.h"

#include <cstdlib>

#include "platform/plat_clock.h"
#include "src/base/CGameTaskList.h"
#include "src/base/FrameCounters.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeyConfigDialog.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CGameFieldEvents.h"
#include "src/play/CGameMatchView.h"
#include "src/play/CStage.h"
#include "src/screens/LogoScene.h"
#include "src/screens/TitleScene.h"

namespace {

constexpr uint32_t kFullScreenSettleMs = 4000;

constexpr plat::DialogControl kPauseControls[] = {
    {kPauseRestartGame, plat::ControlKind::Button, "Restart Game", 7, 7, 72, 14},
    {kPauseExitGame, plat::ControlKind::Button, "Exit Game", 7, 30, 72, 14},
    {plat::IDCANCEL, plat::ControlKind::Button, "Cancel", 7, 52, 72, 14},
};

// The id of the pressed button becomes the dialog's result, which Pause compares with the same
// constants. Other ids are left unhandled.
intptr_t PauseDlgProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == plat::WM_INITDIALOG) return 1;
    if (message != plat::WM_COMMAND) return 0;
    int id = static_cast<int>(wParam & 0xFFFF);
    if (id != plat::IDCANCEL && id != kPauseRestartGame && id != kPauseExitGame) return 0;
    dialog.End(id);
    return 1;
}

// The scene "Restart Game" leads to, with parameter 0.
SceneProc RestartScene() {
    return TitleSceneProc;
}

}  // namespace

const plat::DialogTemplate PauseDialog{"PAUSE_E", nullptr,       86, 73, "Times New Roman", 9, kPauseControls,
                                       0,         plat::IDCANCEL};

int CGame::Init(plat::WindowHandle window, int fullScreen) {
    // The remainder keeps the seed between 0 and 65534.
    SeedRandom(std::rand() % 65535);
    g_gameTaskList.DeleteAll();
    ClearGameWork();
    // The match draws through the game's view and sends its sounds and effects to the game.
    SetMatchView(&g_gameMatchView);
    SetFieldEvents(&g_gameFieldEvents);
    if (!InputInit()) return 0;
    SoundSetup(window);
    if (!GrpInit(window, fullScreen)) {
        // The second attempt uses the other mode, 1 becoming 0 and anything else 1, after GrpTerm
        // has cleared up the first. The changed value also decides the cursor and the wait below.
        fullScreen = fullScreen != 1;
        GrpTerm();
        if (!GrpInit(window, fullScreen)) return 0;
    }
    deviceMade_ = 1;
    const uint32_t t = plat::NowMs();
    if (fullScreen == 1) plat::ShowCursor(false);
    g_gameTaskList.nextScene = LogoSceneProc;
    g_gameTaskList.nextSceneParam = 0;
    // The display needs a moment after a mode change before it shows anything.
    if (fullScreen == 1) {
        // Time already spent counts towards the wait: after 1500 ms, 2500 remain. The unsigned
        // difference stays right if the clock wraps.
        uint32_t elapsed = plat::NowMs() - t;
        if (elapsed < kFullScreenSettleMs) plat::SleepMs(kFullScreenSettleMs - elapsed);
    }
    // An empty frame is presented before the first update.
    GrpBeginScene();
    GrpEndScene();
    GrpPresent();
    return 1;
}

void CGame::Exit() {
    // A run whose device never came up leaves the saved display mode as it was.
    SaveGameData(deviceMade_ ? GrpIsFullscreen() : GetSavedDisplayMode());
    SaveKeySetting();
    plat::ShowCursor(true);
    g_gameTaskList.DeleteAll();
    GrpTerm();
    SoundRelease();
    InputTerm();
    FreeGameWork();
    deviceMade_ = 0;
}

uint8_t CGame::Update(bool last) {
    for (;;) {
        g_updateCount = NextCount(g_updateCount);
        InputPoll();
        GrpResetOrder();
        // Cleared on each pass, so a skip asked for in one update does not carry over to the next.
        g_grpDrawSkip = 0;
        int32_t result = g_gameTaskList.Execute(last ? 1 : 0);
        // This exit leaves before the sound requests are flushed; 255 tells the caller apart from
        // the normal 0.
        if (result == 2) return 255;
        // The new scene queues its first frame in this same update.
        if (result == 1) continue;
        FlushSERequests();
        return 0;
    }
}

void CGame::Draw() {
    if (g_grpDrawSkip == 1) return;
    // Counted after the skip test, so skipped frames do not advance it.
    g_drawCount = NextCount(g_drawCount);
    GrpBeginScene();
    GrpFlushOrder();
    if (GrpIsFullscreen() != 1) GrpDebugText(640, 0, 0, 0, 0, " ");
    GrpEndScene();
    GrpPresent();
}

int CGame::ToggleScreenMode() {
    return GrpToggleFullscreen();
}

int CGame::Pause(plat::WindowHandle window) {
    int result;
    {
        // The braces end this scope before the result is acted on.
        FullScreenDialogScope visible;
        result = plat::RunDialog(PauseDialog, window, PauseDlgProc);
    }
    if (result == kPauseExitGame) return 0;
    if (result == kPauseRestartGame) {
        // This just names the next scene; the change itself is left to the task list. The return
        // of 1 is shared with Cancel, while Exit Game gives 0.
        g_gameTaskList.nextScene = RestartScene();
        g_gameTaskList.nextSceneParam = 0;
    }
    return 1;
}
