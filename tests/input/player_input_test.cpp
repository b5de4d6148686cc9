/*
 * Runs the game's input layer on top of scripted devices and checks what a poll leaves in
 * g_playerInputWord and what InputTest answers. Each Poll places one device state and calls
 * InputPoll, which refreshes both players' words in that shared array; InputTest then looks a
 * binding up in either half of a word. Enter is a special case for player 1's OK, with a latch of
 * its own that moves on when it is tested rather than when the input is polled. Setup loads the
 * key setting before InputInit, and changed bindings go through InputApplyBindings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/plat_input_script.h"
#include "platform/plat_keys.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "testkit/TempDir.h"

namespace {

using plat::InputFrame;
using plat::PadState;

PadState Pad(int32_t x, int32_t y, uint32_t buttons) {
    PadState p;
    p.slot = plat::JoystickSlot::Ready;
    p.pos = {x, y, buttons};
    return p;
}

uint32_t Bits(std::initializer_list<int> slots) {
    uint32_t w = 0;
    for (int s : slots) w |= 1u << s;
    return w;
}

// The game's input with no KeySetting.dat: the presets.
struct PlayerInput : ::testing::Test {
    testkit::TempDir dir;
    plat::InputScript script;

    void SetUp() override {
        plat::ClearKeyboardState();
        LoadKeySetting();
        ASSERT_EQ(InputInit(), 1);
        // After this, Enter counts only once a test has seen it up.
        ClearEnterLatch();
    }
    void TearDown() override { InputTerm(); }
    void Poll(const InputFrame& frame) {
        script.Apply(frame);
        InputPoll();
    }
};

// One input may feed two bindings, as 'Z' feeds shoot and OK: bits 6 and 7 give 0xC0 from the key
// and 0xC00000 from the pad.
TEST_F(PlayerInput, EveryBindingOnKeyboardAndPadForBothPlayersAtOnce) {
    InputSetRepeatNone();
    const struct {
        const char* what;
        uint8_t key1, key2;  // player 1, player 2
        PadState pad;        // the same input on both pads
        uint32_t bindings;   // every binding this input feeds
    } cases[] = {
        {"Left", plat::VK_LEFT, 100, Pad(-32768, 0, 0), Bits({kBindLeft})},
        {"Right", plat::VK_RIGHT, 102, Pad(32767, 0, 0), Bits({kBindRight})},
        {"Up", plat::VK_UP, 104, Pad(0, -32768, 0), Bits({kBindUp})},
        {"Down", plat::VK_DOWN, 98, Pad(0, 32767, 0), Bits({kBindDown})},
        {"SmallLeft and Cancel", 'X', 97, Pad(0, 0, 2), Bits({kBindSmallLeft, kBindCancel})},
        {"SmallRight", 'C', 99, Pad(0, 0, 4), Bits({kBindSmallRight})},
        {"Shoot and OK", 'Z', 96, Pad(0, 0, 1), Bits({kBindShoot, kBindOk})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Poll({{c.key1, c.key2}, {}});
        EXPECT_EQ(g_playerInputWord[0], c.bindings);
        EXPECT_EQ(g_playerInputWord[1], c.bindings);
        // The keys are held now: only the pads' half is new.
        Poll({{c.key1, c.key2}, {c.pad, c.pad}});
        EXPECT_EQ(g_playerInputWord[0], c.bindings << 16);
        EXPECT_EQ(g_playerInputWord[1], c.bindings << 16);
        Poll({});
        EXPECT_EQ(g_playerInputWord[0] | g_playerInputWord[1], 0u);
    }
    // The other pad preset gives each player the other joystick.
    ApplyPadPreset(1);
    InputApplyBindings();
    // Only pad 0 is pushed, so the word that changes shows which player now owns it.
    Poll({{}, {Pad(-32768, 0, 0), PadState{}}});
    EXPECT_EQ(g_playerInputWord[0], 0u);
    EXPECT_EQ(g_playerInputWord[1], Bits({16 + kBindLeft}));
}

// The default repeats Left on both halves but not shoot or OK, so a held Left gives 1 on each
// update and a held 'Z' gives 0xC0 once.
TEST_F(PlayerInput, PressAgainstHeldWithRepeatOffAndOn) {
    const struct {
        const char* what;
        void (*setRepeat)();
        InputFrame held;
        std::vector<uint32_t> words;
    } cases[] = {
        {"Left, default repeat", InputSetRepeatDefault, {{plat::VK_LEFT}}, {1, 1, 1}},
        {"Shoot, default repeat", InputSetRepeatDefault, {{'Z'}}, {0xC0, 0, 0}},
        {"Left pad, default repeat",
         InputSetRepeatDefault,
         {{}, {Pad(-32768, 0, 0)}},
         {0x10000, 0x10000, 0x10000}},
        {"Shoot pad, default repeat", InputSetRepeatDefault, {{}, {Pad(0, 0, 1)}}, {0xC00000, 0, 0}},
        {"Left, no repeat", InputSetRepeatNone, {{plat::VK_LEFT}}, {1, 0, 0}},
        {"SmallRight, no repeat", InputSetRepeatNone, {{'C'}}, {0x20, 0, 0}},
        {"Shoot, every bit repeats", [] { InputSetRepeat(0xFFFFFFFF); }, {{'Z'}}, {0xC0, 0xC0, 0xC0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setRepeat();
        for (uint32_t w : c.words) {
            Poll(c.held);
            EXPECT_EQ(g_playerInputWord[0], w);
            // Shoot is bit 6 on the keyboard and bit 22 on the pad, so 0x400040 covers both; the
            // comparison turns the result into the 0 or 1 that InputTest returns.
            EXPECT_EQ(InputTest(0, kBindShoot), int((w & 0x400040) != 0));
        }
        Poll({});
        EXPECT_EQ(g_playerInputWord[0], 0u);
    }
}

TEST_F(PlayerInput, EnterCountsOncePerPressAsPlayerOnesOk) {
    InputSetRepeatNone();
    const struct {
        const char* what;
        bool enterDown;
        bool pollFirst;  // false: a second test within the same update
        int ok;
    } steps[] = {
        {"held since before the first test", true, true, 0},
        {"seen up", false, true, 0},
        {"pressed", true, true, 1},
        {"again in the same update", true, false, 0},
        {"still held", true, true, 0},
        {"released", false, true, 0},
        {"up twice", false, false, 0},
        {"pressed again", true, true, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.pollFirst) Poll({s.enterDown ? std::vector<uint8_t>{plat::VK_RETURN} : std::vector<uint8_t>{}});
        // These two run first: a test for another player or binding must not use up the press
        // before player 1's OK sees it.
        EXPECT_EQ(InputTest(1, kBindOk), 0) << "player 2";
        EXPECT_EQ(InputTest(0, kBindCancel), 0) << "another binding";
        EXPECT_EQ(InputTest(0, kBindOk), s.ok);
    }
    // A dialog that closes with Enter held clears the latch: the held Enter is no press.
    Poll({{}});
    // This test sees Enter up. Without it the latch would still hold the last press, and the final
    // 0 would show nothing about ClearEnterLatch.
    EXPECT_EQ(InputTest(0, kBindOk), 0);
    Poll({{plat::VK_RETURN}});
    ClearEnterLatch();
    EXPECT_EQ(InputTest(0, kBindOk), 0);
}

TEST_F(PlayerInput, TestsReadTheBindingsOfEitherHalf) {
    InputSetRepeatNone();
    Poll({{'Z'}, {PadState{}, Pad(0, 0, 2)}});
    EXPECT_EQ(InputTest(0, kBindShoot), 1);
    EXPECT_EQ(InputTest(0, kBindOk), 1);
    EXPECT_EQ(InputTest(0, kBindCancel), 0);
    EXPECT_EQ(InputTest(1, kBindCancel), 1);
    EXPECT_EQ(InputTest(1, kBindSmallLeft), 1);
    // Shifting by -1 or 40 is undefined in C++, so such slots must be turned away before they
    // reach a shift.
    for (int slot : {-1, 12, 16, 31, 40}) EXPECT_EQ(InputTest(0, slot), 0) << slot;
    EXPECT_EQ(InputTest(2, kBindShoot), 0);
}

// script.Step replaces the whole device state with the next frame. In the second update Left
// repeats as 0x1 while 'Z' is new as 0xC0; in the third the keys are gone and the pad gives
// 0x10000.
TEST_F(PlayerInput, ARecordedScriptDrivesTheWordsUpdateByUpdate) {
    InputSetRepeatDefault();
    script.Append({{plat::VK_LEFT}});
    script.Append({{plat::VK_LEFT, 'Z'}});
    script.Append({{}, {Pad(-32768, 0, 0)}});
    const uint32_t words[] = {0x1, 0x1 | 0xC0, 0x10000};
    for (uint32_t w : words) {
        ASSERT_TRUE(script.Step());
        InputPoll();
        EXPECT_EQ(g_playerInputWord[0], w);
    }
    // Past the end nothing is held, though a held Left would repeat.
    EXPECT_FALSE(script.Step());
    InputPoll();
    EXPECT_EQ(g_playerInputWord[0], 0u);
    // A Step past the end does not move the position.
    EXPECT_EQ(script.Position(), 3u);
}

}  // namespace
