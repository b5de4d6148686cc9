/*
 * Drives CKezInput with scripted keyboards and pads and checks the 32-bit word it builds for each
 * player. A test places a device state with script.Apply, has Update sample it, then reads the
 * word with Trigger or the raw pad bits with ReadJoystick. In the word, bits 0-15 belong to keys
 * and bits 16-31 to pads, so binding n shows as bit n or n + 16. A bit is set on the update where
 * its input goes down, and again while held only if the repeat mask allows it, so results depend
 * on what earlier updates saw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kezlib/CKezInput.h"
#include "kezlib/KezReport.h"
#include "platform/plat_input_script.h"
#include "platform/plat_keys.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace {

using plat::InputFrame;
using plat::JoystickSlot;
using plat::PadState;

PadState Pad(int32_t x = 0, int32_t y = 0, uint32_t buttons = 0) {
    PadState p;
    p.slot = JoystickSlot::Ready;
    p.pos = {x, y, buttons};
    return p;
}

struct InputFixture : ::testing::Test {
    testkit::TempDir dir;
    plat::InputScript script;
    CKezInput input;

    void SetUp() override {
        g_kezReportFlags = KEZ_REPORT_FILE;
        ASSERT_EQ(KezReportInit(), 1);
        plat::ClearKeyboardState();
    }
    void TearDown() override {
        input.Uninit();
        g_kezReportFlags = 0;
    }
    // Not part of SetUp, because some tests choose other counts and one has to place its pad
    // before Init runs.
    void Start(int players = 2, int maxJoysticks = 2) {
        KezInputParams params;
        params.playerCount = players;
        params.maxJoysticks = maxJoysticks;
        ASSERT_EQ(input.Init(params), 1);
    }
    // One update with this state of the keys and pads.
    uint32_t Step(const InputFrame& frame, int player = 0) {
        // Apply must come before Update, which samples the devices for every player at once. For a
        // second player's word from the same update call Trigger; another Step would turn new
        // presses into held ones.
        script.Apply(frame);
        input.Update();
        return input.Trigger(player);
    }
    std::string Report() const { return testkit::ReadFileText("Report.txt"); }
};

KezInputConfig KeysAndPad(std::initializer_list<std::pair<int, uint8_t>> keys,
                          std::initializer_list<std::pair<int, std::pair<int, int>>> pads = {}) {
    KezInputConfig c;
    c.flags = KEZ_INPUT_USE_JOYSTICK | KEZ_INPUT_USE_KEYBOARD;
    // Joystick 0 is a real device, so an unused binding needs -1 to stay unbound.
    for (int k = 0; k < KEZ_INPUT_BUTTONS; ++k) c.joyNumber[k] = -1;
    for (auto [button, vk] : keys) c.key[button] = vk;
    for (auto [button, pad] : pads) {
        c.joyNumber[button] = pad.first;
        c.joyMask[button] = pad.second;
    }
    return c;
}

// With mask 0x1 the first update gives 0x10001, as both inputs are new; the next two give 1, since
// only the key's bit repeats; the release gives 0.
TEST_F(InputFixture, HeldBitsRepeatOnlyWhenTheirMaskBitIsSet) {
    const struct {
        uint32_t repeat;
        std::vector<uint32_t> expected;  // over three updates with A and pad button 0 held, then one up
    } cases[] = {
        {0, {0x10001, 0, 0, 0}},
        {0x1, {0x10001, 1, 1, 0}},
        {0x10000, {0x10001, 0x10000, 0x10000, 0}},
        {0xFFFFFFFF, {0x10001, 0x10001, 0x10001, 0}},
    };
    Start();
    KezInputConfig c = KeysAndPad({{0, 'A'}}, {{0, {0, KEZ_JOY_BUTTON0}}});
    input.SetConfig(0, &c);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.repeat);
        input.SetRepeatMask(0, tc.repeat);
        InputFrame held{{'A'}, {Pad(0, 0, 1)}};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Step(held), tc.expected[i]) << "update " << i;
        // The empty update also releases both inputs, so the next mask starts from a fresh press.
        EXPECT_EQ(Step({}), tc.expected[3]);
    }
}

// Bindings 6 and 7 give 0x40 | 0x80 = 0xC0 from the key, and the same shifted by 16 from the pad.
// Binding 7 asks for up or down and gets only up, so one matching bit of a mask is enough.
TEST_F(InputFixture, OneKeyOrPadInputBoundTwiceSetsBothBits) {
    Start();
    KezInputConfig c =
        KeysAndPad({{6, 'Z'}, {7, 'Z'}}, {{6, {1, KEZ_JOY_UP}}, {7, {1, KEZ_JOY_UP | KEZ_JOY_DOWN}}});
    input.SetConfig(1, &c);
    EXPECT_EQ(Step({{'Z'}, {}}, 1), 0xC0u);
    EXPECT_EQ(Step({{}, {Pad(), Pad(0, -32768)}}, 1), 0xC00000u);
    EXPECT_EQ(input.Trigger(0), 0u);  // player 1 has no bindings
}

// A direction is set only when the axis lies strictly beyond the centre plus or minus the quarter.
// In the SDL range -1 + 8191 = 8190 is still neutral and 8191 is right; -1 - 8191 = -8192 is still
// neutral and -8193 is left.
TEST_F(InputFixture, TheDeadZoneIsAQuarterOfTheHalfRange) {
    Start();
    const struct {
        const char* what;
        plat::JoystickCaps caps;
        int32_t x, y;
        uint32_t bits;
    } cases[] = {
        // SDL range: half range 32767, centre -1, quarter 8191.
        {"centre", {-32768, 32767, -32768, 32767, 4}, 0, 0, 0},
        {"right edge", {-32768, 32767, -32768, 32767, 4}, 8190, 0, 0},
        {"right", {-32768, 32767, -32768, 32767, 4}, 8191, 0, KEZ_JOY_RIGHT},
        {"left edge", {-32768, 32767, -32768, 32767, 4}, -8192, 0, 0},
        {"left", {-32768, 32767, -32768, 32767, 4}, -8193, 0, KEZ_JOY_LEFT},
        {"up and down edges", {-32768, 32767, -32768, 32767, 4}, 0, -8192, 0},
        {"up", {-32768, 32767, -32768, 32767, 4}, 0, -32768, KEZ_JOY_UP},
        {"down left", {-32768, 32767, -32768, 32767, 4}, -32768, 32767, KEZ_JOY_DOWN | KEZ_JOY_LEFT},
        // The original driver's range 0-65535: centre 32767, quarter 8191.
        {"wide right edge", {0, 65535, 0, 65535, 4}, 40958, 32767, 0},
        {"wide right", {0, 65535, 0, 65535, 4}, 40959, 32767, KEZ_JOY_RIGHT},
        {"wide down", {0, 65535, 0, 65535, 4}, 32767, 40959, KEZ_JOY_DOWN},
        // Ranges that span all of int32 do not overflow.
        {"int32 range",
         {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 4},
         INT32_MAX,
         INT32_MIN,
         KEZ_JOY_RIGHT | KEZ_JOY_UP},
        // A device whose range is one point has no dead zone.
        {"flat", {5, 5, 5, 5, 4}, 6, 4, KEZ_JOY_RIGHT | KEZ_JOY_UP},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        PadState pad = Pad(tc.x, tc.y);
        pad.caps = tc.caps;
        // The pad stays in slot 0 while its caps change, so a centre kept from an earlier case
        // would fail here.
        script.Apply({{}, {pad}});
        input.Update();
        EXPECT_EQ(input.ReadJoystick(0), tc.bits);
    }
}

// The four directions come first, so pad button n lands on bit n + 4: 0x5, buttons 0 and 2,
// becomes 0x10 | 0x40 = 0x50.
TEST_F(InputFixture, ButtonsFollowTheDirectionBits) {
    Start();
    script.Apply({{}, {Pad(0, 0, 0x5)}});
    input.Update();
    EXPECT_EQ(input.ReadJoystick(0), 0x50u);
    script.Apply({{}, {Pad(0, 0, 0x80000001)}});  // buttons past 27 do not fit
    input.Update();
    EXPECT_EQ(input.ReadJoystick(0), 0x10u);
}

// The mask -1 matches every input, so only the joystick number can keep a binding silent. Binding
// 3 on the pressed pad 0 is the one that works, and gives bit 16 + 3 = 19.
TEST_F(InputFixture, BindingsToJoysticksThatDoNotExistSetNothing) {
    Start();
    KezInputConfig c = KeysAndPad({}, {{0, {-1, -1}}, {1, {2, -1}}, {2, {1, -1}}, {3, {0, -1}}});
    input.SetConfig(0, &c);
    // Pad 0 pressed, slot 1 empty; joystick 2 lies beyond the two the reader keeps.
    EXPECT_EQ(Step({{}, {Pad(32767, 32767, 0xFF), PadState{}, Pad(32767, 32767, 0xFF)}}), 1u << 19);
    EXPECT_EQ(input.ReadJoystick(-1), 0u);
    EXPECT_EQ(input.ReadJoystick(2), 0u);
}

// While disabled, a player's record of held keys stands still. Had it followed the keys, B would
// be old on re-enabling and the last result 0; had it been cleared, A would count again and give
// 3.
TEST_F(InputFixture, ADisabledPlayerReportsNothingAndForgetsNothing) {
    Start();
    KezInputConfig c = KeysAndPad({{0, 'A'}, {1, 'B'}});
    input.SetConfig(-1, &c);
    EXPECT_EQ(Step({{'A'}}), 1u);
    input.SetEnable(0, 0);
    EXPECT_EQ(Step({{'A', 'B'}}), 0u);
    EXPECT_EQ(input.Trigger(1), 2u);  // only player 1 was disabled: player 2 sees B go down
    input.SetEnable(0, 1);
    // A was down at the last enabled update, B was not.
    EXPECT_EQ(Step({{'A', 'B'}}), 2u);
}

TEST_F(InputFixture, SettersReachOneOrEveryPlayerAndIgnoreOthers) {
    Start(3);
    KezInputConfig c = KeysAndPad({{0, 'A'}});
    input.SetConfig(-1, &c);
    input.SetConfig(3, nullptr);
    input.SetConfig(-2, nullptr);
    input.SetRepeatMask(-1, 1);
    input.SetRepeatMask(1, 0);
    input.SetEnable(7, 0);
    // This update uses up the new press, so the next one shows repeats alone: players 0 and 2 get
    // bit 0, player 1 does not.
    Step({{'A'}});
    EXPECT_EQ(Step({{'A'}}, 0), 1u);
    EXPECT_EQ(input.Trigger(1), 0u);
    EXPECT_EQ(input.Trigger(2), 1u);
    EXPECT_EQ(input.Trigger(3), 0u);
    EXPECT_EQ(input.Trigger(-1), 0u);
    input.SetConfig(2, nullptr);
    EXPECT_EQ(Step({{'A'}}, 2), 0u);
}

TEST_F(InputFixture, KeyboardAndPadFlagsGateTheirHalves) {
    Start();
    KezInputConfig c = KeysAndPad({{0, 'A'}}, {{0, {0, KEZ_JOY_LEFT}}});
    const InputFrame both{{'A'}, {Pad(-32768, 0)}};
    const struct {
        uint8_t flags;
        uint32_t word;
    } cases[] = {{0, 0}, {KEZ_INPUT_USE_KEYBOARD, 1}, {KEZ_INPUT_USE_JOYSTICK, 0x10000}, {3, 0x10001}};
    for (const auto& tc : cases) {
        c.flags = tc.flags;
        input.SetConfig(0, &c);
        // Releases both inputs under the new flags, so the next update sees a press and not a
        // hold.
        Step({});
        EXPECT_EQ(Step(both), tc.word) << int(tc.flags);
    }
}

TEST_F(InputFixture, PadsPluggedInOrOutWhileRunningAreSeen) {
    Start();
    EXPECT_EQ(input.GetJoystickCount(), 2);
    KezInputConfig c = KeysAndPad({}, {{0, {1, KEZ_JOY_BUTTON0}}});
    input.SetConfig(0, &c);
    EXPECT_EQ(Step({{}, {}}), 0u);
    // A pad arrives in slot 1 with the button down.
    EXPECT_EQ(Step({{}, {PadState{}, Pad(0, 0, 1)}}), 0x10000u);
    // Out and back in with another range: the new centre applies at once.
    EXPECT_EQ(Step({{}, {}}), 0u);
    // The range 0-2000 has its centre at 1000 and a dead zone of 250, so 1900 is right. With a
    // range of -32768 to 32767 it would be neutral.
    PadState other = Pad(1900, 1000, 0);
    other.caps = {0, 2000, 0, 2000, 2};
    script.Apply({{}, {PadState{}, other}});
    input.Update();
    EXPECT_EQ(input.ReadJoystick(1), KEZ_JOY_RIGHT);
}

TEST_F(InputFixture, APadThatCannotBeOpenedIsReportedOnceAndStaysAbsent) {
    PadState broken;
    broken.slot = JoystickSlot::Failed;
    // Placed before Start so that Init already meets the broken pad; the two updates after it must
    // not report it again.
    script.Apply({{}, {broken}});
    Start();
    input.Update();
    input.Update();
    EXPECT_EQ(input.ReadJoystick(0), 0u);
    // One line for the broken pad in slot 0; the empty slot 1 is no failure.
    std::string report = Report();
    size_t first = report.find("失敗");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(report.find("失敗", first + 1), std::string::npos);
    EXPECT_NE(report.find("[kezlib\\CKezInput("), std::string::npos);
    EXPECT_NE(report.find("パッドの性能取得に失敗しました"), std::string::npos);
}

// A maximum of -1 takes every slot the platform has.
TEST_F(InputFixture, InitAndUninitTraceTheirSteps) {
    Start(2, -1);
    EXPECT_EQ(input.GetJoystickCount(), plat::kJoystickSlots);
    input.Uninit();
    EXPECT_EQ(input.GetPlayerCount(), 0);
    EXPECT_EQ(input.GetJoystickCount(), 0);
    EXPECT_EQ(input.Trigger(0), 0u);
    std::string report = Report();
    size_t at = 0;
    for (const char* line :
         {"CKezInput 初期化開始\r\n", "ジョイパッドを 16 個認識\r\n", "CKezInput 初期化正常終了\r\n",
          "CKezInput 終了処理開始\r\n", "CKezInput 終了処理正常終了\r\n"}) {
        at = report.find(line, at);
        ASSERT_NE(at, std::string::npos) << line;
    }
}

// The lowest joystick with any bit set is given. Pad 0 is centred at first and so skipped; pad
// button 1 reads as 2 << 4 = 0x20.
TEST_F(InputFixture, RawStateGivesTheFirstActiveJoystickAndTheKeyboard) {
    Start();
    uint8_t keys[256];
    int joystick = 99;
    uint32_t bits = 99;
    script.Apply({{'Q', plat::VK_LSHIFT}, {Pad(), Pad(0, 0, 2)}});
    input.GetRawState(keys, &joystick, &bits);
    EXPECT_EQ(joystick, 1);
    EXPECT_EQ(bits, 0x20u);
    EXPECT_EQ(keys['Q'], 0x80);
    EXPECT_EQ(keys[plat::VK_SHIFT], 0x80);
    EXPECT_EQ(keys['W'], 0);
    // The raw read sees the devices without an update.
    script.Apply({{}, {Pad(-32768, 0), Pad(0, 0, 2)}});
    input.GetRawState(nullptr, &joystick, &bits);
    EXPECT_EQ(joystick, 0);
    EXPECT_EQ(bits, KEZ_JOY_LEFT);
    script.Apply({});
    input.GetRawState(nullptr, &joystick, &bits);
    EXPECT_EQ(joystick, -1);
    EXPECT_EQ(bits, 0u);
}

}  // namespace
