#include "src/screens/SceneLinks.h"

// Set to the gameplay and demo scenes and the level map once they are built.
SceneProc g_gameScene = nullptr;
SceneProc g_demoReplayScene = nullptr;
SceneProc g_demoBattleScene = nullptr;
ChallengeLevelScreen g_challengeLevelScreen = nullptr;
