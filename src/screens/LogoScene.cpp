#include "src/screens/LogoScene.h"

#include "src/base/CGameTaskList.h"
#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SixPiecePicture.h"
#include "src/screens/AttractIntro.h"
#include "src/screens/TitleScene.h"

// The attract intro comes next, and the title after it; the 16-bit build has no intro.
SceneProc g_logoNextScene = GameIs16Bit() ? TitleSceneProc : AttractSceneProc;

namespace {

constexpr int kLogoFrames = 160;
int s_logoCount = 0;

}  // namespace

int LogoFadeAlpha(int c) {
    if (c < 30) return (30 - c) * 128 / 30;
    if (c < 120) return 0;
    if (c < 150) return (c - 120) * 128 / 30;
    return 128;
}

int32_t LogoSceneProc(int32_t phase, int32_t, int32_t) {
    if (phase == KEZ_SCENE_ENTER) {
        s_logoCount = 0;
        return LoadSixPieceImage(0, "", "logo00", 0) ? 0 : 1;
    }
    if (phase != KEZ_SCENE_FRAME) return 0;
    const int c = s_logoCount;
    const bool decide = InputTest(0, kBindOk) != 0;
    DrawBackground(0, 1);
    const KezRect screen{0, 0, 640, 480};
    const GrpColor black{0, 0, 0};
    GrpFillRect(&screen, LogoFadeAlpha(c), &black, 2);
    if (decide || c >= kLogoFrames) {
        if (g_logoNextScene) g_gameTaskList.SetNextScene(g_logoNextScene, 0);
        // Without a next scene the count stops here, on the black frame.
        if (c >= kLogoFrames) return 0;
    }
    s_logoCount = c + 1;
    return 0;
}
