// The CHALLENGE screens between levels: the level map, where the player's marker climbs from one
// level to the next, and the result after the last level with the bubbles fired and the grade.
#pragma once

#include <cstdint>

enum {
    kLevelNodes = 6,  // the start and "LV 1" .. "LV 5"
    kLevelMoveFrames = 60,
    kLevelFadeFrames = 100,  // after OK, when the screen starts to darken
    kResultTitleFrames = 101,
    kResultGradeFrames = 300,  // the grade shows this long unless OK ends it sooner
};

// Level map state, kept between frames.
extern int32_t levelMapLevel;  // the marker's node; it moves to the next one
extern int32_t levelMapView;   // pixels added to every y
extern int32_t levelMapStep;   // 0 waiting for OK, 1 moving, 2 fading
extern int32_t levelMapFrame;  // frames since OK
extern int32_t levelMapTick;   // frames shown, for the blinking arrows

// Result state.
extern int32_t
    resultStep;  // 0 title, 1 pose, 2 "TOTAL BUBBLES", 3 counting, 4 "YOUR LEVEL", 5 grade, 6 fading
extern int32_t resultFrame;  // frames in the step
extern int32_t resultShown;  // the bubbles counted up so far

// A node's place on the screen before the view offset.
struct LevelNode {
    int16_t x, y;
};
extern const LevelNode kLevelNodePlaces[kLevelNodes];

// init 1 sets up from the stage's level (0). A frame: 1 on the black frame of the fade that
// follows the move, else 0.
int RunChallengeLevelScreen(int init);
// init 1 sets up (0). A frame: 1 on the black frame of the closing fade, else 0.
int RunChallengeResultScreen(int init);
