// The HUD: its texts, the attack-stock gauge, the marks and counters of 2P BATTLE, and the
// countdown before a forced shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "VisKit.h"
#include "src/base/Fonts.h"
#include "src/play/MatchHud.h"

namespace {

using playkit::MapBuilder;
using viskit::SourceOf;

// Checks the HUD in two ways: the text and piece counts straight from the formatting functions,
// and the placing from the draw log after a single draw call. No Update runs in between, so a test
// that draws twice has to empty the log itself.
struct HudTest : viskit::VisTest {
    void StartPuzzle() { Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "r . . . . . . ."})); }
    void StartBattle(int type = kGame2PBattle) { Start(type, MapBuilder(2).Rows({"r g b y o p w"})); }
    // The pen's left and right over the glyphs of a slot on the HUD's layer.
    static std::pair<float, float> TextSpan(int slot, int layer = kHudLayer) {
        // The limits start inside out, so the first glyph sets both. With no matching glyph they
        // come back as they are, with left far greater than right.
        float left = 1e9f, right = -1e9f;
        for (const DrawOrder& e :
             LogWhere([&](const DrawOrder& o) { return o.slot == slot && o.layer == layer; })) {
            // A point sprite carries its centre and takes its width from the source rectangle,
            // while the other kind carries its corners. Both are brought to a centre and a half
            // width, so the span doesn't depend on which kind the font draws with.
            const float half = (e.command.kind == KEZ_SPRITE_POINT)
                                   ? (e.command.source[2] - e.command.source[0]) / 2.0f
                                   : (e.command.cornerX[1] - e.command.cornerX[0]) / 2.0f;
            const float cx = e.command.kind == KEZ_SPRITE_POINT
                                 ? e.command.x
                                 : (e.command.cornerX[0] + e.command.cornerX[1]) / 2;
            left = std::min(left, cx - half);
            right = std::max(right, cx + half);
        }
        return {left, right};
    }
};

// Area, depth and round count from 0 and are shown from 1 or A, so area 25 with round 4 reads Z5.
// Past Z the letter becomes a question mark. The CPU battle pads its round to two places, which
// keeps the caption the same length for 1 and 10.
TEST_F(HudTest, TheRoundCaptionByGameType) {
    struct Case {
        int type, area, depth, round;
        const char* text;
    } cases[] = {
        {kGame1PPuzzle, 0, 0, 0, "ROUND A1"},  {kGame1PPuzzle, 25, 0, 4, "ROUND Z5"},
        {kGame1PPuzzle, 26, 0, 2, "ROUND ?3"}, {kGameCpuBattle, 0, 0, 0, "ROUND  1"},
        {kGameCpuBattle, 0, 0, 9, "ROUND 10"}, {kGameChallenge, 0, 2, 4, "ROUND 3-5"},
        {kGame2PBattle, 0, 0, 3, ""},
    };
    for (const Case& c : cases) {
        CStage stage;
        stage.gameType = c.type;
        stage.area = c.area;
        stage.depth = c.depth;
        stage.round = c.round;
        char text[32];
        // The return value tells whether there is a caption. For 2P BATTLE it is false and the
        // buffer must still be set to an empty string.
        EXPECT_EQ(FormatRoundLabel(stage, text, sizeof text), c.text[0] != '\0') << c.text;
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(HudTest, TheCaptionIsCentredAtTheTopInTheLabelFont) {
    StartPuzzle();
    g_stage.DrawRoundLabel();
    const auto glyphs = LogWhere([](const DrawOrder& e) { return e.layer == kHudLayer; });
    // The space has an order of its own, so the count is the full 8 characters.
    ASSERT_EQ(glyphs.size(), std::strlen("ROUND A1"));
    for (const DrawOrder& g : glyphs) EXPECT_EQ(g.slot, 1);
    const auto [left, right] = TextSpan(1);
    EXPECT_EQ(left + right, 640.0f) << "centred on x 320";
    // The two values mean the same place: a point sprite gives the middle of the glyph, the other
    // kind its top, and 24 + 12 = 36.
    EXPECT_EQ(glyphs[0].command.kind == KEZ_SPRITE_POINT ? glyphs[0].command.y : glyphs[0].command.cornerY[0],
              glyphs[0].command.kind == KEZ_SPRITE_POINT ? 36.0f : 24.0f);
}

// The last digit isn't part of the score but the number of continues: 1234 with none reads
// 00001234 and then 0, and 5 with three reads 00000005 and then 3. Twelve continues show as 9, so
// the text keeps its width. The challenge shows its shot counter in three digits and leaves the
// score out.
TEST_F(HudTest, TheScoreLineShowsEightDigitsAndAtMostNineContinues) {
    struct Case {
        int type, score, continues, shots;
        const char* text;
    } cases[] = {
        {kGame1PPuzzle, 1234, 0, 0, " 000012340"},
        {kGame1PPuzzle, 99999999, 12, 0, " 999999999"},
        {kGame2PBattle, 5, 3, 0, " 000000053"},
        {kGameChallenge, 777, 0, 7, "007"},
    };
    for (const Case& c : cases) {
        CShooter s;
        s.score = c.score;
        s.continuesDigit = static_cast<uint8_t>(c.continues);
        s.shotCounter = c.shots;
        char text[32];
        FormatScore(s, c.type, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(HudTest, ScoresAreRightAlignedOnTheirSides) {
    StartBattle();
    Shooter(0).DrawScore();
    Shooter(1).DrawScore();
    auto numbers = LogWhere([](const DrawOrder& e) { return e.slot == 0; });
    ASSERT_EQ(numbers.size(), 2 * std::strlen(" 000000000"));
    float rightmost[2] = {0, 0};  // of the left and the right half of the screen
    for (const DrawOrder& e : numbers) {
        // A point sprite gives the centre of a glyph, so 8 px are added to reach its right edge;
        // the larger value on each half of the screen is where that text ends.
        const float right = e.command.kind == KEZ_SPRITE_POINT ? e.command.x + 8 : e.command.cornerX[1];
        float& side = rightmost[right <= 320 ? 0 : 1];
        side = std::max(side, right);
    }
    EXPECT_EQ(rightmost[0], 216.0f);
    EXPECT_EQ(rightmost[1], 624.0f);
}

// A small piece stands for 16 of stock and a big one for seven small ones, with remainders below
// 16 dropped: 16 * 7 + 15 = 127 gives seven sixteenths and so one big piece. The gauge is full at
// 55 = 7 * 7 + 6, which is why 200 gives the same pieces as 55.
TEST_F(HudTest, TheAttackStockGaugeStacksBigPiecesThenSmallOnes) {
    struct Case {
        int stock, big, small;
    } cases[] = {{15, 0, 0}, {16 * 6, 0, 6}, {16 * 7 + 15, 1, 0}, {16 * 55, 7, 6}, {16 * 200, 7, 6}};
    for (const Case& c : cases) {
        int big, small;
        AttackStockPieces(c.stock, &big, &small);
        EXPECT_EQ(big, c.big) << c.stock;
        EXPECT_EQ(small, c.small) << c.stock;
    }
    StartBattle();
    // Nine sixteenths make one big and two small pieces, and player 2's two make two small ones.
    // That is one big and four small in the log, with player 1's first because it is drawn first.
    Shooter(0).attackStock = 16 * 9;
    Shooter(1).attackStock = 16 * 2;
    Shooter(0).DrawAttackStock();
    Shooter(1).DrawAttackStock();
    const auto big = OfSlot(113), small = OfSlot(112);
    ASSERT_EQ(big.size(), 1u);
    ASSERT_EQ(small.size(), 4u);
    EXPECT_EQ(big[0].command.x, 304.0f);
    EXPECT_EQ(big[0].command.y, 332.0f) << "the base: 4608 below the origin";
    EXPECT_EQ(small[0].command.y, 308.0f + 4.0f) << "the small pieces start above the big one";
    EXPECT_EQ(small[1].command.y, 296.0f);
    EXPECT_EQ(SourceOf(small[0]), (KezRect{0, 0, 32, 16}));
    EXPECT_EQ(small[2].command.x, 336.0f) << "player 2's gauge";
    EXPECT_EQ(SourceOf(small[2]), (KezRect{0, 16, 32, 32}));

    GrpResetOrder();
    StartPuzzle();
    Shooter(0).attackStock = 16 * 9;
    Shooter(0).DrawAttackStock();
    EXPECT_TRUE(Log().empty()) << "only the battles have a stock";
}

TEST_F(HudTest, MatchPointMarksFillWithTheSetsWon) {
    // The setting is the number of sets to win, and there is one mark for each of them.
    for (int setting = 1; setting <= 4; ++setting) EXPECT_EQ(MatchPointMarkCount(setting), setting);
    StartBattle();
    g_saveBlock.matchPoint = 3;
    g_stage.setsWon[0] = 1;
    g_stage.setsWon[1] = 2;
    DrawMatchPointMarks();
    const auto marks = OfSlot(115);
    ASSERT_EQ(marks.size(), 6u);
    // The marks run outwards from the middle in steps of 16 px, from 288 for player 1 and from 352
    // for player 2, both 32 px from x 320. The source column tells them apart: 0 is an open mark,
    // 16 a set won by player 1 and 32 one won by player 2.
    EXPECT_EQ(marks[0].command.x, 288.0f);
    EXPECT_EQ(SourceOf(marks[0]).left, 16) << "player 1's first set";
    EXPECT_EQ(SourceOf(marks[1]).left, 0);
    EXPECT_EQ(marks[1].command.x, 272.0f);
    EXPECT_EQ(marks[3].command.x, 352.0f);
    EXPECT_EQ(SourceOf(marks[4]).left, 32) << "player 2's second set";
    EXPECT_EQ(SourceOf(marks[5]).left, 0);

    GrpResetOrder();
    // The counter has room for two digits, so 120 wins show as 99.
    g_stage.totalWins[0] = 120;
    DrawBattleWinCounters();
    EXPECT_EQ(OfSlot(114).size(), 1u);
    EXPECT_EQ(OfSlot(0).size(), 2u + 1u) << "\"99\" and \"0\"";
}

// The timers are written as the limit less the time left, with a limit of 540 in the CPU battle
// and 2700 in the challenge. With 360 left nothing shows yet; with 359 the warning stands in for
// the digit at the start of a second. The digit's cell, counted along rows of three 32 px cells,
// is 5 - left / 60: 342 left gives cell 0, 61 gives cell 4 at (32, 32), and 0 gives cell 5 at (64,
// 32).
TEST_F(HudTest, TheCountdownShowsTheLastSixSecondsAndBlinksAtTheStartOfEach) {
    StartBattle(kGameCpuBattle);
    struct Case {
        int type, timer;
        int picture;  // -1 none, 93 a digit, 94 the warning
        KezRect digit;
    } cases[] = {
        {kGameCpuBattle, 540 - 360, -1, {}},
        {kGameCpuBattle, 540 - 359, 94, {}},
        {kGameCpuBattle, 540 - 342, 93, {0, 0, 32, 32}},
        {kGameCpuBattle, 540 - 0, 93, {64, 32, 96, 64}},
        {kGameCpuBattle, 540 - 61, 93, {32, 32, 64, 64}},
        {kGameChallenge, 100, -1, {}},
        {kGameChallenge, 2700 - 30, 93, {64, 32, 96, 64}},
    };
    for (const Case& c : cases) {
        // The draw is called directly, so without this the orders of the previous row would still
        // be counted.
        GrpResetOrder();
        g_stage.gameType = c.type;
        Shooter(1).shotTimer = c.timer;
        Shooter(1).DrawHurryCountdown();
        const auto frame = OfSlot(92);
        if (c.picture < 0) {
            EXPECT_TRUE(Log().empty()) << c.timer;
            continue;
        }
        ASSERT_EQ(frame.size(), 1u) << c.timer;
        EXPECT_EQ(SourceOf(frame[0]), (KezRect{64, 0, 0, 64})) << "player 2's frame is mirrored";
        if (c.type == kGameCpuBattle) {
            EXPECT_EQ(frame[0].command.x, 352.0f) << "between the fields";
            EXPECT_EQ(frame[0].command.y, 376.0f);
        }
        const auto shown = OfSlot(c.picture);
        ASSERT_EQ(shown.size(), 1u) << c.timer;
        if (c.picture == 93) {
            EXPECT_EQ(SourceOf(shown[0]), c.digit) << c.timer;
        }
    }
}

}  // namespace
