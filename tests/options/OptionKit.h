// The option screen's pages driven frame by frame as the game's update runs them (testkit's
// FrameTest), every slot reading as loaded. What was drawn is read back as texts of the option font.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "src/base/Fonts.h"
#include "src/base/GrpSystem.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/OptionScreen.h"
#include "testkit/FrameKit.h"

namespace optiontest {

using testkit::Drawn;
using testkit::kCancel;
using testkit::kDown;
using testkit::kLeft;
using testkit::kOk;
using testkit::kRight;
using testkit::kUp;

// A run of the option font as drawn: its font slot, top-left corner and characters (lower case
// reads as upper case, the two share their glyphs).
struct Text {
    int slot;
    int x, y;
    std::string text;
};

inline bool SameSource(const PropGlyph& g, const DrawOrder& e) {
    const int32_t* s = e.command.source;
    return s[0] == g.x && s[1] == g.y && s[2] == g.x + g.width && s[3] == g.y + g.height;
}

// The option font's texts of the draw log, in the order queued.
inline std::vector<Text> TextsOf(std::span<const DrawOrder> log) {
    std::vector<Text> texts;
    int nextX = 0, lastTop = 0, lastSlot = -1;
    for (const DrawOrder& e : log) {
        if (e.layer != kOptionFontLayer || (e.slot != kOptionFontSlot && e.slot != kOptionFontHighlightSlot))
            continue;
        int c = kPropFontFirstChar;
        while (c < kPropFontFirstChar + kPropFontCharCount &&
               !SameSource(PropFontMetrics[static_cast<size_t>(c - kPropFontFirstChar)], e))
            ++c;
        if (c == kPropFontFirstChar + kPropFontCharCount) continue;
        const PropGlyph& g = PropFontMetrics[static_cast<size_t>(c - kPropFontFirstChar)];
        int left, top;
        if (e.command.kind == KEZ_SPRITE_POINT) {
            left = static_cast<int>(e.command.x) - g.advance / 2;
            top = static_cast<int>(e.command.y) - g.boxHeight / 2;
        } else {
            left = static_cast<int>(e.command.cornerX[0]);
            top = static_cast<int>(e.command.cornerY[0]);
        }
        if (texts.empty() || e.slot != lastSlot || top != lastTop || left != nextX)
            texts.push_back({e.slot, left, top, ""});
        texts.back().text += static_cast<char>(c);
        nextX = left + g.advance;
        lastTop = top;
        lastSlot = e.slot;
    }
    return texts;
}

inline void PrintTo(const Text& t, std::ostream* os) {
    *os << "\"" << t.text << "\" at (" << t.x << ", " << t.y << ") slot " << t.slot;
}

struct OptionTest : testkit::ScreenFrameTest {
    OptionTest() : ScreenFrameTest(true) {}
    void SetUp() override {
        ScreenFrameTest::SetUp();
        g_stage.gameType = kGame1PPuzzle;
        g_stage.course = 1;
        g_stage.anotherSet = 0;
        g_stage.collectRule = 0;
        g_shooter[0].score = 0;
        g_shooter[0].continuesDigit = 0;
        g_shooter[0].character = 3;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    static std::vector<Text> Texts() { return TextsOf(GrpDrawLog()); }
    // The drawn text that starts with these characters; an empty text when none.
    static Text Find(const std::string& start) {
        for (const Text& t : Texts())
            if (t.text.compare(0, start.size(), start) == 0) return t;
        return {-1, 0, 0, ""};
    }
    // The text drawn with its top-left corner at (x, y); an empty text when none.
    static Text At(int x, int y) {
        for (const Text& t : Texts())
            if (t.x == x && t.y == y) return t;
        return {-1, x, y, ""};
    }
    static bool Highlighted(const Text& t) { return t.slot == kOptionFontHighlightSlot; }
};

// The option screen itself, run from its start to its main menu.
struct OptionScreenTest : OptionTest {
    void SetUp() override {
        OptionTest::SetUp();
        screen = [] { return RunOptionScreen(kOptionScreen, 0); };
    }
    void OpenToMainMenu() {
        OpenOptionScreen();
        for (int i = 0; i < 97 && optState != kOptMainMenu; ++i) Frame();
        ASSERT_EQ(optState, kOptMainMenu);
    }
    // From the main menu: the item chosen, the page slid in and waiting.
    void OpenPage(int item) {
        OpenToMainMenu();
        for (int i = 0; i < item; ++i) Press(kDown);
        Press(kOk);
        for (int i = 0; i < 30 && !PageWaiting(); ++i) Frame();
        ASSERT_TRUE(PageWaiting());
    }
    static bool PageWaiting() { return optCounter == (optState == kOptSoundSetting ? 21 : 11); }
};

}  // namespace optiontest
