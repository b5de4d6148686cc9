// The first scene: the maker's logo picture, faded in from black and out again.
#pragma once

#include <cstdint>

#include "kezlib/CKezTaskList.h"

// Enter loads the picture (a failed load ends the program); each frame draws it under a black
// fade. The logo ends after 160 frames, or at once on OK.
int32_t LogoSceneProc(int32_t phase, int32_t param, int32_t arg);
// The scene that follows the logo: the attract intro, or the title in the 16-bit build. With
// none the logo stays on its last, black frame.
extern SceneProc g_logoNextScene;
// The black fill's alpha on frame c of the logo.
int LogoFadeAlpha(int c);
