// The round-end caption of the battle modes: the winner's word drops onto the winner's field
// letter by letter and bobs there, the loser's word wavers over the other field, both trailing
// fading copies, for three seconds.
#pragma once

#include <cstdint>

enum {
    kCaptionLayer = 124,
    kCaptionFrames = 180,
    kCaptionSkip = 3,  // a caption status that ends the caption before it shows
    kCaptionCopies = 5,
};

// The caption's state, kept between frames.
extern int32_t captionFrame;
extern int32_t captionLayer;

// init 1: counter 0, layer 124; 1 when the stage's caption status says skip, else 0. Frame: the
// caption over both fields; 1 once it has run its 180 frames (a caption status still 0 becomes
// 1 then), or at once when the status says skip.
int PlayLetterBanner(int init);
