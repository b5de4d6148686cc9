// One grid cell, also the bubble carried by every moving object.
#pragma once

#include <cstdint>

class CPlayerField;

// Low nibble of flags: flood marks; 0x80 marks a colour-taking bubble a count touched.
enum : int32_t {
    kFlagReached = 1,
    kFlagAnchored = 2,
    kFlagMarkMask = 0xF,
    kFlagColourTake = 0x80,
};

enum : int32_t {
    kMotionStill = 0,
    kMotionSlide = 2,  // back to rest after landing on a line
    kMotionSwing = 3,  // back to rest around the touched bubble
};

constexpr int32_t kScaleOne = 0x100000;  // 20 fraction bits

struct BubbleCell {
    int32_t kind = 0;
    int16_t frame = 0;
    int16_t frameTimer = 0;  // -2: restart the animation at the next draw
    CPlayerField* owner = nullptr;
    int32_t x = 0, y = 0;            // centre, 1/16 px, field-relative
    int32_t knockX = 0, knockY = 0;  // display offset after a landing knock
    int32_t radius = 0;
    int32_t flags = 0;
    int32_t takeColour = 0;
    int32_t chainPending = 0;
    int32_t centreOffset = 0;  // giant part: index difference to its centre
    int32_t motion = 0;
    int32_t pivotX = 0, pivotY = 0;
    int32_t scaleX = 0, scaleY = 0;
    int32_t grey = 0;
    int32_t swingRequest = 0;
    int32_t swinging = 0, swingStep = 0;
    int32_t swingAngle = 0;
    int32_t swingDirection = 0;
    int32_t hopping = 0;
    int32_t hoverPhase = 0;
    int32_t swingSide = 0;
    int32_t glowStep = 0;
    int16_t quarterCounter[4] = {-1, -1, -1, -1};  // -1 idle; 0 a hit that starts its animation
    uint8_t quarterContent[4] = {0, 0, 0, 0};
    int16_t phase = 0;

    // Takes kind, owner and position; three draws of Random for colours and kind 38
    // (hover phase, ceiling phase, first-frame timer), two for every other kind. Leaves the flood
    // marks, offsets, pivot, swing and quarter fields as they were.
    static void Init(BubbleCell& cell, CPlayerField* owner, int32_t x, int32_t y, int32_t kind);
    static void Copy(BubbleCell& dst, const BubbleCell& src) { dst = src; }
    // The animation start that Init makes: frame 0 and, for colours and kind 38, a random point
    // in the long first frame (one draw); other kinds restart at their next draw (no draw).
    static void RestartAnimation(BubbleCell& cell);
};
