// The question after a lost game: "CONTINUE?" with YES and NO. It runs as a task over the live
// match, which keeps playing and drawing underneath: the screen dims halfway, the player answers,
// the screen goes black, and the answer lands in the stage record's continue answer on that last
// black frame. Only OK answers; there is no cancel.
#pragma once

#include <cstdint>

class CKezTaskNode;

// A black 640x480 cover drawn at alpha 128 - level.
struct ContinueOverlay {
    uint8_t level = 128;
    uint8_t layer = 0;
};
extern ContinueOverlay g_continueDim;       // behind the question
extern ContinueOverlay g_continueBlackout;  // the last blackout, over everything of the screen

enum : int {
    kContinueTaskPriority = 0x10000,
    kContinueTaskGroup = 3,
    kContinueDimLayer = 126,
    kContinueTextLayer = 130,
    kContinueBlackoutLayer = 131,
    kContinueYes = 0,  // continueCursor
    kContinueNo = 1,
};

// Phases of the task: 0 dimming, 1 a pause, 2 the question, 3 the blackout.
enum : int {
    kContinueDim = 0,
    kContinuePause = 1,
    kContinueQuestion = 2,
    kContinueBlackout = 3,
};

extern int continueCursor;  // kContinueYes or kContinueNo
extern int continueCount;   // frames (the dimming: twice the frames) of the phase

// Adds the task and sets up its first phase.
void StartContinueScreen();
int32_t ContinueTask(CKezTaskNode* node, int32_t arg);
// setUp 1 prepares the phase and answers 0; setUp 0 runs one frame of it: 1 to go on to the next
// phase, -1 when the screen is over, else 0.
int StepContinueScreen(int phase, int setUp);
void DrawContinueOverlay(const ContinueOverlay& overlay);
