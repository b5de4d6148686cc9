// The closing screens driven frame by frame as the game's update runs them (testkit's FrameTest),
// with the input's default repeat. Every slot reads as loaded, so the draw log shows every picture.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "src/base/GrpSystem.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "testkit/FrameKit.h"

namespace endingtest {

using testkit::Drawn;
using testkit::kCancel;
using testkit::kOk;
using testkit::kOk2;
using testkit::OnLayer;

struct ScreenTest : testkit::ScreenFrameTest {
    ScreenTest() : ScreenFrameTest(true) {}
    void SetUp() override {
        ScreenFrameTest::SetUp();
        InputSetRepeatDefault();
        g_stage = CStage{};
        g_shooter[0].character = 3;
        g_shooter[0].shotCounter = 0;
    }

    // n frames with nothing pressed; the first non-zero result stops early and is returned.
    int Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (const int r = Frame()) return r;
        return 0;
    }
};

// The centre of a queued picture in screen pixels, whether it went as a sprite or as a box.
struct Centre {
    float x, y;
};
inline Centre CentreOf(const DrawOrder& e) {
    if (e.command.kind == KEZ_SPRITE_POINT) return {e.command.x, e.command.y};
    return {(e.command.cornerX[0] + e.command.cornerX[2]) / 2,
            (e.command.cornerY[0] + e.command.cornerY[2]) / 2};
}
// Width and height on the screen (negative when mirrored by the box).
struct Size {
    float w, h;
};
inline Size SizeOf(const DrawOrder& e) {
    if (e.command.kind == KEZ_SPRITE_POINT)
        return {static_cast<float>(e.command.source[2] - e.command.source[0]),
                static_cast<float>(e.command.source[3] - e.command.source[1])};
    return {e.command.cornerX[1] - e.command.cornerX[0], e.command.cornerY[2] - e.command.cornerY[1]};
}
// The entry's alpha on the 0-128 scale, rounded.
inline int AlphaOf(const DrawOrder& e) {
    return static_cast<int>(testkit::Alpha128(e) + 0.5f);
}

}  // namespace endingtest
