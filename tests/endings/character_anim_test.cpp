// The frame lists of the character animations: the control bytes, where an entry is drawn, the
// two-slot pictures, and the challenge result's poses with the zoom-in.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "endings/EndingsKit.h"
#include "src/screens/CharacterAnim.h"
#include "testkit/DrawLog.h"

namespace {

using namespace endingtest;

// An entry with a fixed 96 x 112 picture and no offsets, as only the duration and the control byte
// matter when stepping.
constexpr CharacterAnimFrame F(int duration, uint8_t control) {
    return {0, 12, 14, 0, 0, static_cast<int8_t>(duration), control};
}

// The entry shown on each of `frames` frames from entry 0.
std::vector<int> Shown(const std::vector<CharacterAnimFrame>& frames, int count) {
    // The list only points at the vector's entries, so the vector has to outlive every step taken
    // here.
    const CharacterAnimList list{frames.data(), static_cast<int16_t>(frames.size())};
    CharacterAnimCursor cursor;
    StartCharacterAnim(&cursor, list, 0);
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
        // Noted before the step, so the first value is the starting entry, and an entry of
        // duration 2 appears twice.
        shown.push_back(cursor.index);
        StepCharacterAnim(&cursor, list);
    }
    return shown;
}

TEST(CharacterAnim, ControlBytesPickTheNextEntry) {
    // The low bits of a control byte carry its count. In the loop case entry 3 goes back one to
    // entry 2 twice, so 2, 3 shows three times; after that it stays on 3 and never reaches entry
    // 4. Back by 5 from entry 1 would give -4 and stops at 0.
    const struct {
        const char* what;
        std::vector<CharacterAnimFrame> frames;
        std::vector<int> shown;
    } kCases[] = {
        {"durations count frames; back goes back",
         {F(2, kAnimNext), F(1, kAnimNext), F(3, kAnimBack | 2)},
         {0, 0, 1, 2, 2, 2, 0, 0, 1, 2, 2, 2}},
        {"a loop set to 2 runs its body three times, then stays on the loop entry",
         {F(1, kAnimNext), F(1, kAnimSetLoop | 2), F(1, kAnimNext), F(1, kAnimLoopBack | 1), F(1, kAnimNext)},
         {0, 1, 2, 3, 2, 3, 2, 3, 3, 3}},
        {"a running loop is not set again when its body passes the set entry",
         {F(1, kAnimSetLoop | 1), F(1, kAnimLoopBack | 1)},
         {0, 1, 0, 1, 1, 1}},
        {"a loop entry with no loop running stays",
         {F(1, kAnimNext), F(1, kAnimLoopBack | 1), F(1, kAnimNext)},
         {0, 1, 1, 1}},
        {"a negative duration counts its frames like a positive one",
         {F(-2, kAnimNext), F(1, kAnimBack | 1)},
         {0, 0, 1, 0, 0, 1}},
        {"a jump back past the first entry stops there",
         {F(1, kAnimNext), F(1, kAnimBack | 5)},
         {0, 1, 0, 1, 0}},
        {"going on from the last entry keeps it", {F(1, kAnimNext), F(2, kAnimNext)}, {0, 1, 1, 1, 1}},
    };
    // The expected list also sets how many frames are run, so a longer row tests further.
    for (const auto& c : kCases)
        EXPECT_EQ(Shown(c.frames, static_cast<int>(c.shown.size())), c.shown) << c.what;
}

using AnimDraw = testkit::DrawLogTest;

TEST_F(AnimDraw, AnEntryStandsOnItsFootWithItsOffsetsAndMirrorsAsAWhole) {
    const CharacterAnimFrame f{2, 12, 14, 4, -6, 10, kAnimNext};  // 96 x 112
    // After the first slot come x, the foot's y, the layer, alpha, lift, the mirror flag and the
    // scale, where 4096 is full size.
    DrawCharacterAnimFrame(f, 100, 320, 340, 52, 128, 10, false, 4096);
    DrawCharacterAnimFrame(f, 100, 320, 340, 52, 128, 10, true, 4096);
    // A negative duration turns the picture over, so together with the mirror flag the two cancel
    // out.
    const CharacterAnimFrame turned{2, 12, 14, 4, -6, -10, kAnimNext};
    DrawCharacterAnimFrame(turned, 100, 320, 340, 52, 128, 10, true, 4096);
    const auto log = Log();
    ASSERT_EQ(log.size(), 3u);
    for (const DrawOrder& e : log) {
        EXPECT_EQ(e.slot, 102);
        EXPECT_EQ(e.layer, 52);
        // The foot is at 340 - 6 - 10 = 324, and the centre is half of the 112 height above it, at
        // 268.
        EXPECT_FLOAT_EQ(CentreOf(e).y, 340 - 6 - 10 - 56) << "its bottom at y + dy - lift";
    }
    EXPECT_FLOAT_EQ(CentreOf(log[0]).x, 324);
    EXPECT_FLOAT_EQ(SizeOf(log[0]).w, 96) << "at its own size";
    EXPECT_FLOAT_EQ(CentreOf(log[1]).x, 316) << "the offset mirrors with the figure";
    // A mirror can be made by the box or by the source; the product is negative when exactly one
    // of them is reversed, so either way passes.
    EXPECT_LT(SizeOf(log[1]).w * (log[1].command.source[2] - log[1].command.source[0]), 0) << "mirrored";
    EXPECT_EQ(log[2].command.source[0], 0) << "a turned picture in a mirrored figure faces forward";
    EXPECT_EQ(log[2].command.source[2], 96);
}

TEST_F(AnimDraw, APictureWiderThanOneSlotIsDrawnFromTwoSideBySide) {
    // 344 pixels are 256 in one slot and the other 88 in the next. The figure is centred as a
    // whole, with its left edge at 320 - 172 = 148.
    const CharacterAnimFrame wide{5, 344 / 8, 14, 0, 0, 10, kAnimNext};
    DrawCharacterAnimFrame(wide, 200, 320, 300, 52, 128, 0, false, 4096);
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].slot, 205);
    EXPECT_FLOAT_EQ(CentreOf(log[0]).x, 320 - 172 + 128);
    EXPECT_FLOAT_EQ(SizeOf(log[0]).w, 256);
    EXPECT_EQ(log[1].slot, 206);
    EXPECT_FLOAT_EQ(CentreOf(log[1]).x, 320 - 172 + 256 + 44);
    EXPECT_FLOAT_EQ(SizeOf(log[1]).w, 88);
    EXPECT_EQ(log[1].command.source[2], 88);

    GrpResetOrder();
    DrawCharacterAnimFrame(wide, 200, 320, 300, 52, 128, 0, true, 4096);
    log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].slot, 206) << "mirrored, the second piece comes first";
    // Mirroring swaps the pieces as well: the 88 wide one now starts at 148, and the 256 wide one
    // follows at 236.
    EXPECT_FLOAT_EQ(CentreOf(log[0]).x, 320 - 172 + 44);
    EXPECT_EQ(log[1].slot, 205);
    EXPECT_FLOAT_EQ(CentreOf(log[1]).x, 320 - 172 + 88 + 128);
}

TEST_F(AnimDraw, TheResultPosesStartWhereTheirKindSaysAndTheWinPoseZoomsIn) {
    const int first = ResultAnimFirstSlot();
    const ResultAnimSet& set = ResultAnimOf(3);
    // Starts a pose, draws it once and finds the entry by the slot drawn. It returns the first
    // entry with that slot, so entries that share a picture cannot be told apart this way; the
    // checks below compare slots or read the cursor instead.
    auto shownEntry = [&](int kind) {
        SetResultAnim(0, kind);
        GrpResetOrder();
        DrawResultAnim(3, 0, 320, 340, 52, 128, 0);
        const auto log = Log();
        EXPECT_EQ(log.size(), 1u);
        for (int i = 0; i < set.figure.count; ++i)
            if (log[0].slot == first + set.figure.frames[i].slot) return i;
        return -1;
    };
    EXPECT_EQ(set.figure.frames[shownEntry(-1)].slot, set.figure.frames[0].slot);
    // The zoom counter stands at its end from the start, which means full size at once.
    EXPECT_EQ(g_resultAnim[0].zoom, kResultZoomFrames) << "no zoom";
    shownEntry(0);
    EXPECT_EQ(g_resultAnim[0].figure.index, 1);

    SetResultAnim(0, 1);
    std::vector<float> widths;
    // Nothing but the draw is called between measurements, so drawing itself moves the zoom on.
    // One draw more than the zoom's length is needed to see the full size.
    for (int k = 0; k <= kResultZoomFrames; ++k) {
        GrpResetOrder();
        DrawResultAnim(3, 0, 320, 340, 52, 128, 0);
        const auto log = Log();
        ASSERT_EQ(log.size(), 1u);
        // Only the first draw is sure to show the starting entry, as the animation may move on
        // later.
        if (k == 0) {
            EXPECT_EQ(log[0].slot, first + set.figure.frames[set.winEntry].slot) << "the win pose";
        }
        widths.push_back(SizeOf(log[0]).w);
    }
    EXPECT_EQ(ResultZoomScale(0), 1024);
    // The scale grows with the square of the frame: 3 * 961 + 1024 = 3907 of 4096, just under full
    // size, and at 32 the same formula gives exactly 4096.
    EXPECT_EQ(ResultZoomScale(31), 3 * 31 * 31 + 1024);
    EXPECT_FLOAT_EQ(widths[0], 96 * 1024 / 4096);
    EXPECT_FLOAT_EQ(widths[31], 96 * ResultZoomScale(31) / 4096);
    EXPECT_FLOAT_EQ(widths[32], 96) << "full size once the zoom has run";
    // The width may stand still but must not shrink from one draw to the next.
    for (int k = 1; k <= kResultZoomFrames; ++k) EXPECT_GE(widths[k], widths[k - 1]);
}

TEST_F(AnimDraw, ThePairDrawsItsSecondFigureOnTopStartingItsWinPoseAtEntryFive) {
    SetResultAnim(0, 0);
    DrawResultAnim(kResultPairCharacter, 0, 320, 340, 52, 128, 0);
    EXPECT_EQ(Log().size(), 2u);
    // For kind 0 both figures start at entry 1; only the win pose gives the second figure an entry
    // of its own.
    EXPECT_EQ(g_resultAnim[0].second.index, 1) << "else the same entry as the first figure";
    SetResultAnim(0, 1);
    GrpResetOrder();
    DrawResultAnim(kResultPairCharacter, 0, 320, 340, 52, 128, 0);
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(g_resultAnim[0].second.index, kResultPairWinEntry);
    EXPECT_EQ(g_resultAnim[0].figure.index, ResultAnimOf(kResultPairCharacter).winEntry);
    // The second figure is queued last, which puts it over the first on the same layer.
    EXPECT_EQ(log[1].slot, ResultAnimFirstSlot() + ResultAnimOf(8).second.frames[kResultPairWinEntry].slot);

    // The same win pose for another character queues one picture, so the second figure belongs to
    // the pair alone.
    SetResultAnim(0, 1);
    GrpResetOrder();
    DrawResultAnim(1, 0, 320, 340, 52, 128, 0);
    EXPECT_EQ(Log().size(), 1u) << "the others are one figure";
}

}  // namespace
