// Screen transitions: a fade to black and back, and a wipe in which the two halves of a full-screen
// picture slide in from the sides or out to them. Each is a task on the game task list that runs
// after every other task of the update (and before the scene), draws on top of everything on
// layer 547 and reports its progress through a status word of the caller's.
//
// Scenes start a transition, watch the word and swap their content on the frame the screen is
// covered. HoldThenFade shows a picture once a fade has revealed it, holds it and fades away.
#pragma once

#include <cstdint>

using FadeStatus = int32_t;
enum : FadeStatus {
    kFadeCovering = 0,    // running, the screen not yet covered (for a wipe: running)
    kFadeBlack = 1,       // the fade's one fully black frame: swap the content now
    kFadeUncovering = 2,  //
    kFadeDone = 3,        // finished; the task is gone
};

enum : int {
    kFadeTaskPriority = 1 << 20,
    kFadeTaskGroup = 4,
    kFadeLayer = 547,
    kFadeStyleDefault = 1,
    kFadeFromBlackCount = 15,  // the first frame of a fade that is already black
    kSeWipeClose = 46,         // the closing wipe's sound, on the frame it covers the screen
};

// The status that most screens share (and that HoldThenFade watches).
extern FadeStatus g_fadeStatus;

// The task writes *status every update until it reports kFadeDone, so the word must outlive the
// transition (a static of the screen's, or g_fadeStatus); a null status is not written. Starting a
// second transition on a word while one runs makes both write it.
//
// A fade from clear: 15 frames darkening, 8 black (kFadeBlack on the fourth of them), 14 lightening;
// done on its 38th update. The style is the 16-bit build's choice of transition.
void StartFade(FadeStatus* status, int style);
void StartFadeDefault(FadeStatus* status);
// The same from the first black frame: the screen is already black.
void StartFadeFromBlack(FadeStatus* status, int style);
void StartFadeFromBlackDefault(FadeStatus* status);
// Closing (1): the halves of the wipe picture meet in the middle in 16 frames and cover the screen
// for 4 more; opening (else): they part. Done on the 21st update.
void StartWipe(FadeStatus* status, int closing);

// Shows the six-piece picture of the hold slots every call: waits for g_fadeStatus to report the
// fade that revealed it done, holds it 120 frames or until player 1 presses OK, then fades away;
// 1 on the black frame of that fade (leave the screen then), else 0. reset 1 starts over and
// draws nothing.
int HoldThenFade(int reset);
