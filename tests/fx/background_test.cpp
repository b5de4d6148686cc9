/*
 * Checks how a stage background is chosen, loaded, started and drawn. SetMode prepares the global
 * stage that the choice reads; the load tests write small pictures, select a background and
 * compare the slots by name with kLoads. The animation tests call Start and then Step, and inspect
 * the draw queue of the frame just drawn. The stage, the random generator and some backgrounds'
 * scroll or phase are global, so a test sets the mode and seed it depends on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FxKit.h"
#include "kezlib/KezReport.h"
#include "play/PlayKit.h"
#include "src/play/CStage.h"
#include "src/play/StageBG.h"
#include "testkit/Files.h"
#include "testkit/ReportFixture.h"

namespace {

// Replaces the whole stage, so a field set earlier, such as boardVariant, is lost; set such fields
// afterwards.
void SetMode(int gameType, int course = 1) {
    g_stage = CStage{};
    g_stage.gameType = gameType;
    g_stage.course = course;
}

TEST(StageBgChoice, ByModeAndPosition) {
    const struct {
        int gameType, course, position, number;
    } kCases[] = {
        {kGame1PPuzzle, 1, 0, 0},  {kGame1PPuzzle, 1, 26, 26}, {kGame1PPuzzle, 0, 4, 4},
        {kGame1PPuzzle, 2, 0, 20}, {kGame1PPuzzle, 2, 26, 27}, {kGame1PPuzzle, 2, 3, 1},
        {kGameCpuBattle, 1, 0, 3}, {kGameCpuBattle, 3, 9, 26}, {kGameCpuBattle, 1, 6, 8},
    };
    // In 1P PUZZLE the listed positions of course 1 give their own number, while course 2 follows
    // another order: position 3 gives background 1 and position 26 gives 27. CPU battle differs
    // again, with 3 for position 0.
    for (const auto& c : kCases) {
        SetMode(c.gameType, c.course);
        EXPECT_EQ(ChooseStageBG(c.position), c.number) << c.gameType << " " << c.course << " " << c.position;
    }
}

TEST(StageBgChoice, TwoPlayerDrawsOnceFromRandomChallengeNeverDoes) {
    const std::set<int> kTwoPlayer{0, 1, 2, 3, 4, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 23, 24, 26};
    SetMode(kGame2PBattle);
    std::set<int> seen;
    for (int seed = 0; seed < 200; ++seed) {
        SeedRandom(seed);
        playkit::RandomDrawCounter counter;
        const int number = ChooseStageBG(3);
        EXPECT_EQ(counter.Draws(), 1);
        // Seeding again replays the one draw the choice made. The set iterates in ascending order,
        // so the draw modulo 19 indexes its 19 numbers from the lowest up: a remainder of 5 gives
        // 8, not 5.
        SeedRandom(seed);
        EXPECT_EQ(number, *std::next(kTwoPlayer.begin(), Random() % 19));
        seen.insert(number);
    }
    EXPECT_EQ(seen, kTwoPlayer);

    SetMode(kGameChallenge);
    SeedRandom(77);
    seen.clear();
    for (int i = 0; i < 500; ++i) {
        const int number = ChooseStageBG(0);
        EXPECT_GE(number, 0);
        EXPECT_LT(number, kStageBgCount);
        seen.insert(number);
    }
    EXPECT_GT(seen.size(), 20u);
    // The state still equals the seed after 500 choices, so challenge mode varies its background
    // without advancing the generator that the two-player choice draws from.
    EXPECT_EQ(GetRandomState(), 77);
}

struct StageBgReportTest : testkit::ReportFixture {};

TEST_F(StageBgReportTest, PositionOutsideItsTableFailsWithAReport) {
    for (const auto& [type, course, position] : std::vector<std::tuple<int, int, int>>{
             {kGameCpuBattle, 1, 10}, {kGame1PPuzzle, 2, -1}, {kGame1PPuzzle, 1, 28}}) {
        SetMode(type, course);
        EXPECT_EQ(ChooseStageBG(position), -1);
        EXPECT_EQ(SelectStageBG(position, kStageBgBase, 1, 1), 0);
    }
    // Three positions, each refused by both calls, make six lines.
    EXPECT_EQ(ReportLines(), 6);
}

TEST(StageBgHelpers, RotatePointsTruncatesEachProductAndMayWorkInPlace) {
    // Angle 512: cos = sin = 2896.
    BgPoint points[2] = {{100, 50, 7, 99}, {-100, 3, -7, 5}};
    const BgPoint offset{10, 20, 30, 0};
    BgPoint out[2] = {};
    // Angles count 4096 to the turn, so 512 is 45 degrees. Cutting each product matters for
    // out[0].y: 35.35 and 70.70 become 35 and 70, which gives 125 with the offset, whereas cutting
    // their sum of 106.05 would give 126.
    RotatePoints(out, points, &offset, 512, 2);
    // x' = x c / 4096 - y s / 4096, each divided toward zero.
    EXPECT_EQ(out[0].x, 100 * 2896 / 4096 - 50 * 2896 / 4096 + 10);
    EXPECT_EQ(out[0].y, 50 * 2896 / 4096 + 100 * 2896 / 4096 + 20);
    EXPECT_EQ(out[1].x, -100 * 2896 / 4096 - 3 * 2896 / 4096 + 10);
    EXPECT_EQ(out[1].x, -70 - 2 + 10);
    EXPECT_EQ(out[0].z, 37);
    EXPECT_EQ(out[0].spare, 0);  // untouched: out was zero
    // A quarter turn maps (100, 50) to (-50, 100). In place, both old coordinates must be read
    // before either is overwritten, or y would come from the new x. A null offset adds nothing, so
    // z stays 7.
    RotatePoints(points, points, nullptr, 1024, 2);
    EXPECT_EQ(points[0].x, -50);
    EXPECT_EQ(points[0].y, 100);
    EXPECT_EQ(points[0].z, 7);
    EXPECT_EQ(points[0].spare, 99);
}

TEST(StageBgHelpers, ColourCycleBlendsWithinEachRowAndWraps) {
    const ColourCycleRow rows[] = {
        {0, 0, {9, 9, 9}, {1, 2, 3}},  // empty: its end colour, never a division by zero
        {0, 100, {0, 0, 0}, {200, 100, 50}},
        {100, 300, {200, 100, 50}, {200, 100, 50}},  // a hold
        {300, 400, {200, 100, 50}, {0, 0, 0}},
    };
    // The cycle is as long as the last row's end, 400, so 450 reads as 50 and -50 as 350. At 33
    // the second row gives blue 50 * 33 / 100 = 16.5, cut to 16.
    auto at = [&](int t) {
        const GrpColor c = CycleColour(rows, 4, t);
        return std::vector<int>{c.red, c.green, c.blue};
    };
    EXPECT_EQ(at(0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(at(1), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(at(50), (std::vector<int>{100, 50, 25}));
    EXPECT_EQ(at(33), (std::vector<int>{66, 33, 16}));  // truncated
    EXPECT_EQ(at(100), (std::vector<int>{200, 100, 50}));
    EXPECT_EQ(at(250), (std::vector<int>{200, 100, 50}));
    EXPECT_EQ(at(350), (std::vector<int>{100, 50, 25}));
    EXPECT_EQ(at(450), at(50));
    EXPECT_EQ(at(-50), at(350));
}

// --- loads ------------------------------------------------------------------------------------

// A load list as the backgrounds' table gives it: "name" one picture, "6p name" six pieces, a
// trailing " k" the colour key.
std::vector<std::pair<std::string, bool>> Expand(const std::vector<std::string>& list) {
    std::vector<std::pair<std::string, bool>> slots;
    for (std::string entry : list) {
        // The suffix is removed before the pieces are named, because it holds for all six: "6p
        // bgall021 k" becomes bgall021_0 to bgall021_5, each with the key.
        const bool keyed = entry.size() > 2 && entry.compare(entry.size() - 2, 2, " k") == 0;
        if (keyed) entry.resize(entry.size() - 2);
        if (entry.rfind("6p ", 0) == 0) {
            for (int i = 0; i < 6; ++i) slots.emplace_back(entry.substr(3) + "_" + std::to_string(i), keyed);
        } else {
            slots.emplace_back(entry, keyed);
        }
    }
    return slots;
}

// Indexed by background number. Within a list the order is the slot order: after expansion, entry
// i belongs in the base slot plus i, so the last picture of list 4 stands at offset 12. Moving an
// entry shifts the offsets that the animation tests use.
const std::vector<std::string> kLoads[kStageBgCount] = {
    {"bg00_1", "bg00_2", "bg00_3", "bg00_4", "bg00_5", "bg00_6", "moku k"},
    {"bgall001_0", "bgall001_1", "bgall001_2", "bgall001_3", "bgall001_4", "bgall001_5", "bgall001_6",
     "bgall001_7", "bgall001_8", "bgall001_9", "bgall001_10", "bgall001_11", "bgobj000_0", "bgobj000_1",
     "bgobj000_2", "bgobj000_3", "bgobj000_4", "bgobj000_5"},
    {"6p bgall023", "6p bgobj027"},
    {"6p bgall021 k", "bgobj023 k"},
    {"6p bgall016 k", "6p bgall017 k", "bgobj009 k"},
    {"6p bgall024"},
    {"6p bgall036"},
    {"6p bgall020", "bgobj017 k", "bgobj018 k", "bgobj019 k", "bgobj020 k", "bgobj021 k", "bgobj022 k"},
    {"Bgall038", "Bgall039", "Bgall040"},
    {"6p bgall033", "6p bgall032"},
    {"6p bgall035"},
    {"6p bgall031", "bgobj028", "bgobj029", "bgobj030_0", "bgobj031", "bgobj032", "bgobj030_1"},
    {"6p bgall015", "bgobj006 k"},
    {"6p bgall006", "6p bgall007", "6p bgall008"},
    {"6p bgall026", "6p bgall025"},
    {"6p bgall034"},
    {"6p bgall030"},
    {"6p bgall029"},
    {"6p bgall019", "bgobj014_0 k", "bgobj014_1 k", "bgobj015 k", "bgobj016_0 k", "bgobj016_1 k",
     "bgobj016_2 k"},
    {"6p bgall018", "bgobj010 k", "bgobj011_0 k", "bgobj011_1 k", "bgobj011_2 k", "bgobj011_3 k",
     "bgobj012 k", "bgobj013 k"},
    {"bgall002_0 k", "bgall002_1 k", "bgall002_2 k", "bgall003_0", "bgall003_1", "bgall003_2"},
    {"bgobj033_0 k", "bgobj034b k", "bgobj035b k", "bgobj036b k", "bgobj033_1 k"},
    {"6p bgall009 k", "bgall010_0 k", "bgall010_1 k", "bgall010_2 k", "6p bgall011", "bgobj004_0",
     "bgobj004_1", "bgobj004_2", "bgobj004_3", "bgobj005"},
    {"bgobj001_0 k", "bgobj001_1 k"},
    {"6p bgall012", "6p bgall013", "6p bgall014"},
    {"6p bgall005", "bgobj002aaa_0 k", "bgobj002aaa_1 k"},
    {"6p bgall022", "bgobj024 k", "bgobj025 k", "bgobj026 k"},
    {"6p bgall028", "6p bgall027"},
};

struct StageBgLoadTest : fxkit::TextureLoadTest {
    void WriteAll() {
        for (const auto& list : kLoads)
            for (const auto& [name, keyed] : Expand(list)) WritePictures({name});
    }
};

TEST_F(StageBgLoadTest, EachBackgroundLoadsItsPicturesAtTheStageBaseAndReleasesTheRest) {
    WriteAll();
    SetMode(kGame1PPuzzle, 1);
    for (int number = 0; number < kStageBgCount; ++number) {
        SCOPED_TRACE("background " + std::to_string(number));
        // The filler tells a released slot from one left alone: the first reads as empty, the
        // second as fx-filler. Filling again for each number also replaces the pictures of the
        // background before.
        FillSlots(kStageBgBase, kStageBgLastSlot);
        ASSERT_EQ(SetupStageBG(number), 1);
        const auto expected = Expand(kLoads[number]);
        for (int slot = kStageBgBase; slot <= kStageBgLastSlot; ++slot) {
            const size_t i = static_cast<size_t>(slot - kStageBgBase);
            bool keyed = false;
            const std::string name = NameIn(slot, &keyed);
            if (i < expected.size()) {
                EXPECT_EQ(name, expected[i].first) << "slot " << slot;
                EXPECT_EQ(keyed, expected[i].second) << "slot " << slot;
            } else {
                EXPECT_EQ(name, "") << "slot " << slot;
            }
        }
    }
}

TEST_F(StageBgLoadTest, ElsewhereALoadReleasesNothingAndAnInitDrawsFromItsBase) {
    WriteAll();
    SetMode(kGame1PPuzzle, 1);
    FillSlots(kStageBgBase, kStageBgLastSlot);
    // Loading at 43 must leave both ends of the stage's own slots alone. The later InitStageBG
    // takes no slot; it uses the base of this load, so the six pieces are drawn from slots 43 to
    // 48.
    ASSERT_EQ(LoadStageBG(17, 43), 1);
    EXPECT_EQ(NameIn(43), "bgall029_0");
    EXPECT_EQ(NameIn(kStageBgBase), "fx-filler");
    EXPECT_EQ(NameIn(kStageBgLastSlot), "fx-filler");
    // Nothing is current after a load alone.
    GrpResetOrder();
    DrawStageBG();
    EXPECT_TRUE(GrpDrawLog().empty());
    ASSERT_EQ(InitStageBG(17), 1);
    GrpResetOrder();
    DrawStageBG();
    const auto log = fxkit::DrawLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].slot, 43);
    EXPECT_EQ(log[5].slot, 48);
}

TEST_F(StageBgLoadTest, AMissingPictureFailsTheSelectionAndLeavesNoBackground) {
    WriteAll();
    SetMode(kGame1PPuzzle, 1);
    ASSERT_EQ(SetupStageBG(5), 1);
    // bgobj014_1 is entry 7 of list 18. The load takes the entries in order and stops there: entry
    // 6 is loaded, slot 7 is emptied, and slot 8 is not reached and keeps the filler. Background
    // 5, current until then, must no longer be drawn.
    RemovePicture("bgobj014_1");
    FillSlots(kStageBgBase, kStageBgLastSlot);
    EXPECT_EQ(SetupStageBG(18), 0);
    EXPECT_EQ(NameIn(kStageBgBase + 6), "bgobj014_0");
    EXPECT_EQ(NameIn(kStageBgBase + 7), "");
    EXPECT_EQ(NameIn(kStageBgBase + 8), "fx-filler");
    GrpResetOrder();
    DrawStageBG();
    EXPECT_TRUE(GrpDrawLog().empty());
}

// --- animation ------------------------------------------------------------------------------------

struct StageBgRunTest : StageBgLoadTest {
    void SetUp() override {
        StageBgLoadTest::SetUp();
        WriteAll();
        SeedRandom(0x1234);
    }
    // Loads and starts the background as a 1P PUZZLE course 1 area would.
    static void Start(int number, int variant = 0) {
        // SetMode would clear the variant, so it comes first; the variant must be in place before
        // the selection.
        SetMode(kGame1PPuzzle, 1);
        g_stage.boardVariant = variant;
        ASSERT_EQ(SelectStageBG(number, kStageBgBase, 1, 1), 1);
    }
    // Queues one frame in place of the last and only then advances the counter, so the log holds
    // the frame drawn at the old count.
    static void Step() {
        GrpResetOrder();
        DrawStageBG();
        g_stage.frameCounter += 1;
    }
    static std::vector<DrawOrder> Log() { return fxkit::DrawLog(); }
    static std::vector<DrawOrder> LogWhere(const std::function<bool(const DrawOrder&)>& keep) {
        return fxkit::DrawLogWhere(keep);
    }
    static std::vector<DrawOrder> OnSlots(int first, int last) {
        return LogWhere([=](const DrawOrder& e) { return e.slot >= first && e.slot <= last; });
    }
    // A text of everything queued, to compare two runs.
    static std::string LogText() {
        // Floating-point fields print with six significant digits, so runs that differ by less
        // compare equal.
        std::ostringstream out;
        for (const DrawOrder& e : GrpDrawLog()) {
            const KezSpriteCmd& c = e.command;
            out << e.slot << ' ' << e.layer << ' ' << int{e.blend} << ' ' << c.x << ' ' << c.y << ' '
                << c.alpha << ' ' << c.cornerX[0] << ' ' << c.cornerY[0] << ' ' << c.cornerX[2] << ' '
                << int{c.cornerRed[0]} << ';';
        }
        return out.str();
    }
};

TEST_F(StageBgRunTest, EveryBackgroundDrawsOnTheLowLayersOnly) {
    for (int number = 0; number < kStageBgCount; ++number) {
        Start(number);
        for (int frame = 0; frame < 300; ++frame) {
            Step();
            for (const DrawOrder& e : Log()) {
                const bool low = e.layer >= 1 && e.layer <= 6;
                // Only the front half of background 0's puffs lies in front of the frame.
                EXPECT_TRUE(low || (number == 0 && e.layer == 27)) << number << " layer " << e.layer;
            }
            // The blend mode is shared state: a background that left another one set would change
            // what is drawn after it.
            EXPECT_EQ(g_grpRenderState.blend, GRP_BLEND_NORMAL) << number;
        }
    }
}

TEST_F(StageBgRunTest, AnInitStartsTheAnimationAfresh) {
    // Not 1, 14, 20, 22, 23 and 27: they keep a phase, a day or a scroll across inits.
    for (int number : {0, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 21, 24, 25, 26}) {
        SCOPED_TRACE("background " + std::to_string(number));
        std::string runs[2];
        // The second run starts from whatever the first left behind after 700 frames. With seed
        // and counter equal, a difference in the text points to state that the init did not reset.
        for (std::string& run : runs) {
            SeedRandom(4321);
            g_stage.frameCounter = 0;
            Start(number);
            g_stage.frameCounter = 0;
            for (int frame = 0; frame < 700; ++frame) {
                Step();
                if (frame % 50 == 0) run += LogText();
            }
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
}

TEST_F(StageBgRunTest, KeptStateCarriesAcrossInits) {
    // The day of background 23 goes on: a second start does not begin the day again.
    Start(23);
    Step();
    const std::string dawn = LogText();
    for (int frame = 1; frame < 600; ++frame) Step();
    Start(23);
    Step();
    EXPECT_NE(LogText(), dawn);
    // Bands 20, 22 and 27 share one scroll: 27 takes it up where 20 left it.
    Start(20);
    // At a quarter pixel a frame the scroll moves by about 100 pixels, so that a strip which began
    // afresh stands out against the tolerance of one pixel.
    for (int frame = 0; frame < 400; ++frame) Step();
    const auto band = OnSlots(kStageBgBase + 3, kStageBgBase + 5);
    ASSERT_FALSE(band.empty());
    Start(27);
    Step();
    const auto strip = OnSlots(kStageBgBase + 6, kStageBgBase + 11);
    ASSERT_FALSE(strip.empty());
    // 20 moved it on by a quarter pixel after its last draw.
    EXPECT_NEAR(strip[0].command.x, band[0].command.x, 1.0f);
    // The first piece drawn must also have the same index in both lists, since a matching x alone
    // could belong to a different piece.
    EXPECT_EQ(strip[0].slot - (kStageBgBase + 6), band[0].slot - (kStageBgBase + 3));
}

TEST_F(StageBgRunTest, TiledBackgroundTakesTheTileOfTheBoardWidth) {
    for (int variant = 0; variant < 3; ++variant) {
        Start(8, variant);
        Step();
        // List 8 holds one tile picture per variant, so a frame uses a single slot. The last cell,
        // column 7 of row 5, is placed at 44 + 616 = 660 and 44 + 440 = 484.
        const auto log = Log();
        ASSERT_EQ(log.size(), 48u);  // 8 x 6 cells of 88 px
        for (const DrawOrder& e : log) EXPECT_EQ(e.slot, kStageBgBase + variant);
        EXPECT_EQ(log.back().command.x, 44.0f + 7 * 88);
        EXPECT_EQ(log.back().command.y, 44.0f + 5 * 88);
    }
}

TEST_F(StageBgRunTest, FlyerUnveilsNothingForThreeHundredFramesThenCrosses) {
    // In list 4 the pieces that get unveiled stand at offsets 6 to 11 and the flyer at 12.
    Start(4);
    playkit::RandomDrawCounter counter;
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        EXPECT_TRUE(OnSlots(kStageBgBase + 6, kStageBgBase + 12).empty()) << frame;
    }
    EXPECT_EQ(counter.Draws(), 1);  // the flyer's height, at frame 299
    int flyerFrames = 0, unveiled = 0;
    for (int frame = 300; frame < 1096; ++frame) {
        Step();
        flyerFrames += !OnSlots(kStageBgBase + 12, kStageBgBase + 12).empty();
        unveiled += !OnSlots(kStageBgBase + 6, kStageBgBase + 11).empty();
    }
    // 138 frames across (the first 11 unveil nothing yet: the cut lies left of the screen), then
    // 121 frames of the sweep that covers the picture again.
    EXPECT_EQ(flyerFrames, 138);
    EXPECT_EQ(unveiled, 138 - 11 + 121);
    EXPECT_EQ(counter.Draws(), 1);
    // The next one starts 660 frames after the first has left, and shows the frame after.
    Step();
    // Frame 1096 makes the draw for the second flyer but does not show it yet; frame 1097 does.
    EXPECT_EQ(counter.Draws(), 2);
    EXPECT_TRUE(OnSlots(kStageBgBase + 12, kStageBgBase + 12).empty());
    Step();
    EXPECT_FALSE(OnSlots(kStageBgBase + 12, kStageBgBase + 12).empty());
}

TEST_F(StageBgRunTest, ShakeRestsAfterItsOnePassWithTheOverlayFaint) {
    Start(9);
    playkit::RandomDrawCounter counter;
    // The first 61 frames take no random numbers, while the shake up to frame 230 does. Resetting
    // the counter there leaves only the rest to be counted, in which the overlay's first piece
    // keeps its place and a quarter of full opacity.
    for (int frame = 0; frame < 61; ++frame) Step();
    EXPECT_EQ(counter.Draws(), 0);
    for (int frame = 61; frame < 230; ++frame) Step();
    EXPECT_GT(counter.Draws(), 0);
    counter.Reset();
    for (int frame = 230; frame < 400; ++frame) {
        Step();
        const auto overlay = OnSlots(kStageBgBase + 6, kStageBgBase + 11);
        ASSERT_EQ(overlay.size(), 6u);
        EXPECT_EQ(overlay[0].command.alpha, 0.25f);
        EXPECT_EQ(overlay[0].command.x, 128.0f);
    }
    EXPECT_EQ(counter.Draws(), 0);
}

TEST_F(StageBgRunTest, ClockSecondHandTurnsOnceInAboutThirtyFrames) {
    Start(19);
    // The second hand is the third hand drawn; its left edge runs from corner 3 to corner 0.
    std::vector<double> directions;
    for (int frame = 0; frame < 31; ++frame) {
        Step();
        const auto hands = OnSlots(kStageBgBase + 6, kStageBgBase + 6);
        ASSERT_EQ(hands.size(), 4u);
        const KezSpriteCmd& c = hands[2].command;
        directions.push_back(std::atan2(c.cornerY[0] - c.cornerY[3], c.cornerX[0] - c.cornerX[3]));
    }
    // The remainder brings the difference into the range from minus pi to pi, so directions on
    // either side of the jump in atan2 still count as close. The largest result is pi: more than
    // 3.0 at frame 15 means the hand points almost the opposite way.
    const auto turn = [](double a, double b) {
        return std::abs(std::remainder(a - b, 2 * 3.14159265358979));
    };
    EXPECT_LT(turn(directions[0], directions[30]), 0.1);
    EXPECT_GT(turn(directions[0], directions[15]), 3.0);
}

TEST_F(StageBgRunTest, FlockSkyChangesOnlyAfterAPass) {
    SeedRandom(5);
    Start(21);
    // Counts from the first frame on. At least five draws are expected by the end, which takes a
    // second pass: two for the first, one at its end and two more for the next.
    playkit::RandomDrawCounter counter;
    std::vector<int> sky;
    for (int frame = 0; frame < 1500; ++frame) {
        Step();
        // The sky is the one draw with slot -1. Its three colour channels are packed into one
        // number, so a change in any of them shows in a single comparison.
        const auto fill = LogWhere([](const DrawOrder& e) { return e.slot == -1; });
        ASSERT_EQ(fill.size(), 1u);
        sky.push_back(fill[0].command.cornerRed[0] * 65536 + fill[0].command.cornerGreen[0] * 256 +
                      fill[0].command.cornerBlue[0]);
    }
    // The pass starts at once and lasts 93 frames; then 120 frames of sky, then stillness.
    for (int frame = 1; frame < 93; ++frame) EXPECT_EQ(sky[static_cast<size_t>(frame)], sky[0]) << frame;
    EXPECT_NE(sky[150], sky[0]);
    for (int frame = 215; frame < 600; ++frame) EXPECT_EQ(sky[static_cast<size_t>(frame)], sky[214]) << frame;
    // Two draws start a pass, one ends it.
    EXPECT_GE(counter.Draws(), 2 + 1 + 2);
}

TEST_F(StageBgRunTest, TilesDropSpinFadeUnderTheArcAndReturn) {
    Start(7);
    bool allFaded = false, returned = false;
    for (int frame = 0; frame < 4000 && !returned; ++frame) {
        Step();
        const auto tiles = OnSlots(kStageBgBase + 7, kStageBgBase + 11);
        ASSERT_EQ(tiles.size(), 5u);
        bool faded = true, opaque = true;
        for (const DrawOrder& e : tiles) {
            faded = faded && e.command.alpha == 0.0f;
            opaque = opaque && e.command.alpha == 1.0f;
        }
        // Opaque tiles count as returned only after a frame with all five at alpha 0, so an opaque
        // frame before the fade does not end the loop. Faded tiles are still queued, hence five
        // draws in each frame.
        allFaded = allFaded || faded;
        returned = allFaded && opaque;
    }
    EXPECT_TRUE(allFaded);
    EXPECT_TRUE(returned);
}

TEST_F(StageBgRunTest, SmokePuffsStartEveryFourthFrameInEachHalf) {
    Start(0);
    for (int frame = 0; frame < 8; ++frame) Step();
    // Frames 0 and 4 started two puffs each, one in each half; the second half's first record
    // still lies behind the frame, the next in front.
    const auto puffs = OnSlots(kStageBgBase + 6, kStageBgBase + 6);
    ASSERT_EQ(puffs.size(), 4u);
    std::vector<int> layers;
    layers.reserve(puffs.size());
    for (const DrawOrder& e : puffs) layers.push_back(e.layer);
    // The log holds frame 7 alone, in queue order: the first half's two puffs, then the second
    // half's, of which only the last is on layer 27.
    EXPECT_EQ(layers, (std::vector<int>{2, 2, 2, 27}));
}

}  // namespace
