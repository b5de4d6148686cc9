// The scenes and screens beyond the title path that it hands over to, reached through links so
// that tests of the title path can put their own in. An empty link leaves the screen where it is
// (a scene) or is passed over (the challenge level map).
//
//   g_gameScene        the gameplay scene (GameSceneProc), entered with 0 by the mode select,
//                      the route map and the player select;
//   g_demoReplayScene  the recorded 1P PUZZLE round (DemoReplaySceneProc), entered with 0 by
//                      the title and back to it with 3;
//   g_demoBattleScene  the round of two CPU players (DemoBattleSceneProc), entered with 0 by the
//                      title and back to it with 4;
//   g_challengeLevelScreen  the CHALLENGE level map (RunChallengeLevelScreen): init 1, then one
//                      frame a call until it answers 1.
#pragma once

#include "kezlib/CKezTaskList.h"

extern SceneProc g_gameScene;
extern SceneProc g_demoReplayScene;
extern SceneProc g_demoBattleScene;

using ChallengeLevelScreen = int (*)(int init);
extern ChallengeLevelScreen g_challengeLevelScreen;
