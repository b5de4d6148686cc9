/*
 * Binds each link at start-up to the real scene or screen, until something else is assigned to it.
 */
#include "src/screens/SceneLinks.h"

#include "src/screens/ChallengeScreens.h"
#include "src/screens/DemoScenes.h"
#include "src/screens/GameScene.h"

SceneProc g_gameScene = GameSceneProc;
SceneProc g_demoReplayScene = DemoReplaySceneProc;
SceneProc g_demoBattleScene = DemoBattleSceneProc;
ChallengeLevelScreen g_challengeLevelScreen = RunChallengeLevelScreen;
