// The banner at the start of every round: an emblem that swells and bursts in the middle of the
// screen, five letters that fly in with a fading echo, settle and fly apart, and a closing sign
// that pulses. It is a task on the game task list, 120 frames long; on its frames 103 and 104 it
// sets the stage's go flag, which releases the fields.
#pragma once

enum : int {
    kBannerPriority = 4096,
    kBannerLayer = 123,
    kBannerFrames = 120,
};

// The banner from its first frame: sound 39, and its task on the game task list.
void StartPlayBanner();
// init 1 sets the banner up (false). A frame call draws the current frame, counts on and is true
// once the count reaches 120.
bool PlayStartBanner(int init);
// The frames drawn so far.
int StartBannerFrame();
