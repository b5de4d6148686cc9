/*
 * Checks how round map bytes are laid out, accepted or refused, and looked up. MapBuilder produces
 * the bytes, and its Load or CRoundMap::FromMemory turns them into a map or a null pointer. A
 * loaded map then feeds GetMapShotColour for the shot sequence, ParseMapHeader for the stage
 * settings and SetUpField for the board. Malformed input has to be stopped at load, because these
 * later readers work on the sections without reporting errors of their own here. The last tests
 * cover the table of map names and the choice of a name from it.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "PlayKit.h"
#include "kezlib/KezReport.h"
#include "src/play/CellKind.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace {

using playkit::MapBuilder;

TEST(RoundMap, SectionOffsetsFollowTheSequenceAndTheLauncherCount) {
    // No sequence: the board starts at 4. With one, 3 bytes after its end byte.
    auto plain = MapBuilder(2).Load();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetBoardCells() - plain->GetHeader(), 4);
    EXPECT_EQ(plain->GetScrollKeys() - plain->GetBoardCells(), 12 * 8);
    // The section is 3 bytes long without launcher positions. The three positions further down
    // take two bytes each plus 4, one byte more for the start index.
    EXPECT_EQ(plain->GetWallMasks() - plain->GetScrollKeys(), 3);  // K = 0
    EXPECT_EQ(plain->GetCellRecords() - plain->GetWallMasks(), 24 * 2);
    EXPECT_EQ(plain->GetPositionCount(), 0);

    // Header and flag take 2 bytes, the records 8 and the end byte 1, and 2 more follow before the
    // board, so it starts at 13. This map's variant has five wall masks of 24 bytes where variant
    // 2 has two.
    auto sequenced = MapBuilder(0).Sequence({4, 0, 2, 5, 1, 0, 1, 6}).Positions(1, {-1024, 0, 1023}).Load();
    ASSERT_TRUE(sequenced);
    EXPECT_EQ(sequenced->GetBoardCells() - sequenced->GetHeader(), 2 + 8 + 1 + 2);
    EXPECT_EQ(sequenced->GetWallMasks() - sequenced->GetScrollKeys(), 2 * 3 + 4);
    EXPECT_EQ(sequenced->GetCellRecords() - sequenced->GetWallMasks(), 24 * 5);
    EXPECT_EQ(sequenced->GetStartIndex(), 1);
    // Stored positions are scaled by 32, so -1024 becomes -32768 and 1023 becomes 32736.
    EXPECT_EQ(sequenced->GetPosition(0), -1024 * 32);
    EXPECT_EQ(sequenced->GetPosition(2), 1023 * 32);
}

TEST(RoundMap, ShotColourTable) {
    // Opcode 1 holds a first shot, a count and that many colours: {1, 2, 3, 4, 5, 6} starts at
    // shot 2, so shot 3 gets 5. Opcode 4 gives one colour to shots F to L. A shot without a record
    // yields -1, or -2 once an opcode 2 was met, and small bubbles have 8 added to the colour, so
    // 3 becomes 11.
    const struct {
        const char* what;
        std::initializer_list<uint8_t> records;
        int shot;
        int expected;  // -100: a random colour, checked below
    } cases[] = {
        {"listed byte", {1, 2, 3, 4, 5, 6}, 3, 5},
        {"before the listed range", {1, 2, 3, 4, 5, 6}, 1, -1},
        {"range F..L", {4, 3, 6, 7}, 6, 7},
        {"range with F = L", {4, 3, 3, 2}, 3, 2},
        {"range with F > L covers nothing", {4, 5, 3, 2}, 4, -1},
        {"first record in file order wins", {4, 0, 9, 1, 4, 0, 9, 2}, 4, 1},
        {"listed after an opcode 2 is small", {2, 9, 1, 0, 1, 0, 1, 3}, 0, 11},
        {"opcode 2 not covering still marks", {2, 0, 1, 5}, 1, -2},
        {"bombs and piercing listed", {1, 0, 2, 32, 35}, 1, 35},
    };
    for (const auto& c : cases) {
        auto map = MapBuilder(2).Sequence(c.records).Load();
        ASSERT_TRUE(map) << c.what;
        SeedRandom(7);
        // Colours fixed by the map must not take a random number, or the sequence of later draws
        // would shift.
        playkit::RandomDrawCounter draws;
        EXPECT_EQ(GetMapShotColour(*map, c.shot), c.expected) << c.what;
        EXPECT_EQ(draws.Draws(), 0) << c.what;
    }
}

TEST(RoundMap, ExcludedColoursDrawOnceAndAddTheSmallMark) {
    // 2, 0, 1, 5, 3: shot 0 is a small bubble of any colour but 5; shot 1 is not covered.
    auto map = MapBuilder(2).Sequence({2, 0, 1, 5}).Load();
    ASSERT_TRUE(map);
    std::set<int> seen;
    SeedRandom(99);
    // Two hundred lookups are enough for this seed to show every permitted colour, and each one
    // takes exactly one draw.
    for (int i = 0; i < 200; ++i) {
        playkit::RandomDrawCounter draws;
        const int colour = GetMapShotColour(*map, 0);
        EXPECT_EQ(draws.Draws(), 1);
        seen.insert(colour);
    }
    // Colours 0 to 7 without 5, each with 8 added, so 13 is the one left out.
    EXPECT_EQ(seen, (std::set<int>{8, 9, 10, 11, 12, 14, 15}));
    EXPECT_EQ(GetMapShotColour(*map, 1), -2);

    // Every colour excluded: no draw, the fallback colour.
    auto none = MapBuilder(2).Sequence({0, 0, 8, 0, 1, 2, 3, 4, 5, 6, 7}).Load();
    ASSERT_TRUE(none);
    // With all eight colours excluded the mask is empty, and the result comes from the last fired
    // kind: 11 AND 7 = 3.
    g_lastShotKind = 11;
    playkit::RandomDrawCounter draws;
    EXPECT_EQ(GetMapShotColour(*none, 0), 3);
    EXPECT_EQ(draws.Draws(), 0);
}

TEST(RoundMap, WithoutASequenceEveryShotIsUnset) {
    std::vector<uint8_t> bytes = MapBuilder(1).Build();
    bytes[1] = 7;  // any flag but 1
    auto map = CRoundMap::FromMemory("t", bytes.data(), bytes.size());
    ASSERT_TRUE(map);
    // The board still starts at 4, so a flag of 7 is read as no sequence at all.
    EXPECT_EQ(map->GetBoardCells() - map->GetHeader(), 4);
    for (int shot : {0, 1, 200}) EXPECT_EQ(GetMapShotColour(*map, shot), -1);
}

// The low two bits are the variant and the top two the moving line mode. A top value of 3 means
// mode 0 and a special stage numbered by the four bits between: 0xC8 gives 2 and 0xFE gives 15. In
// 0x3C those four bits are also set, but the top value is 0, so they are ignored.
TEST(RoundMap, HeaderTable) {
    const struct {
        uint8_t header;
        int variant, mode, special;
    } cases[] = {{0xC8, 0, 0, 2}, {0x49, 1, 1, -1}, {0x82, 2, 2, -1}, {0xFE, 2, 0, 15}, {0x3C, 0, 0, -1}};
    for (const auto& c : cases) {
        // The builder gets the same variant as the header byte, since the size of the wall mask
        // section depends on it.
        auto map = MapBuilder(c.header & 3).Header(c.header).Load();
        ASSERT_TRUE(map);
        CStage stage;
        stage.ParseMapHeader(*map);
        EXPECT_EQ(stage.boardVariant, c.variant) << int(c.header);
        EXPECT_EQ(stage.movingLineMode, c.mode) << int(c.header);
        EXPECT_EQ(stage.specialStage, c.special) << int(c.header);
        EXPECT_EQ(stage.smallShotFlag, 0);
    }
    // The opcode 2 record covers shot 3 only, yet its presence is enough to set the flag for the
    // stage.
    auto small = MapBuilder(2).Sequence({2, 3, 1, 0}).Load();
    CStage stage;
    stage.ParseMapHeader(*small);
    EXPECT_EQ(stage.smallShotFlag, 1);
}

// Each of these is refused at load with a report line.
TEST(RoundMap, MalformedMapsAreRefusedWithAReport) {
    testkit::TempDir dir;
    g_kezReportFlags = KEZ_REPORT_FILE;
    ASSERT_EQ(KezReportInit(), 1);
    // Takes the bytes by value, so base stays intact for the next case, and changes one byte
    // without changing the length.
    auto withByte = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    const std::vector<uint8_t> base = MapBuilder(2).Build();  // board at 4, keys at 100
    const size_t keys = 4 + 96;
    // Board offsets are 4 + row * 8 + column, so 4 + 8 + 3 is row 1, column 3. In the case without
    // an end byte, 2 and 1 are the header and the sequence flag, and 1, 0, 2, 4, 4 is a complete
    // record of two colours after which the bytes run out.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"header variant 3", withByte(base, 0, 3)},
        {"unknown opcode", MapBuilder(2).Sequence({5, 0, 0}).Build()},
        {"no end byte", {2, 1, 1, 0, 2, 4, 4}},
        {"record longer than the file", {2, 1, 1, 0, 200, 4}},
        {"listed colour 41", MapBuilder(2).Sequence({1, 0, 1, 41}).Build()},
        {"range colour 50", MapBuilder(2).Sequence({4, 0, 1, 50}).Build()},
        {"small listed colour past the kinds", MapBuilder(2).Sequence({2, 5, 1, 0, 1, 0, 1, 40}).Build()},
        {"board byte 41", withByte(base, 4 + 8 + 3, 41)},
        {"board byte 45", withByte(base, 4 + 3, 45)},
        {"start index past the list", MapBuilder(2).Positions(2, {0, 1}).Build()},
        {"position outside the field", MapBuilder(2).Positions(0, {1024}).Build()},
        {"launcher count past the end", withByte(base, keys, 200)},
        {"special cell at column 0 of an even row", MapBuilder(2).Special(0, 2, 4).Build()},
        {"special cell in the outside column", MapBuilder(2).Special(8, 2, 4).Build()},
        {"special cell past the last row", MapBuilder(2).Special(1, 13, 4).Build()},
        {"special cell kind 41", MapBuilder(2).Special(1, 1, 41).Build()},
        {"special cells cut short", withByte(base, base.size() - 1, 3)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(CRoundMap::FromMemory(c.what, c.bytes.data(), c.bytes.size())) << c.what;
        const std::string report = testkit::ReadFileText("Report.txt");
        // The case's own name is part of the search, so a line reported for an earlier case cannot
        // satisfy it.
        EXPECT_NE(report.find(std::string("round map ") + c.what + ":"), std::string::npos) << c.what;
    }
    // A byte 41 in the unread first byte of an even row is harmless.
    EXPECT_TRUE(CRoundMap::FromMemory("ok", withByte(base, 4, 41).data(), base.size()));
    // The flags are global, so reporting is switched off again for the tests that follow.
    g_kezReportFlags = 0;
}

// Every truncation and many random mutations of a valid map either load or are refused; a map
// that loads sets up a board and answers every shot lookup without reading outside it.
TEST(RoundMap, TruncationsAndMutationsStayInBounds) {
    // The sequence has one record of each opcode 0, 1, 4 and 2, and the other builder calls fill
    // the remaining sections, so that cuts and mutations reach all of them.
    const std::vector<uint8_t> valid =
        MapBuilder(0)
            .Sequence({0, 0, 3, 1, 2, 3, 1, 3, 2, 4, 5, 4, 5, 9, 7, 2, 10, 1, 6})
            .Rows({"rrbb*bbggyyppkk", "0 0 . ...", " 000"})
            .Positions(0, {-3, 0, 5})
            .Quarter(4, 3, 1)
            .Special(3, 4, kKindPiercing)
            .Build();
    // Gives 0 for a refused map and otherwise the result of SetUpField. Forty shots go well past
    // the last one named in the sequence, which is 10.
    auto exercise = [](const std::vector<uint8_t>& bytes) {
        auto map = CRoundMap::FromMemory("fuzz", bytes.data(), bytes.size());
        if (!map) return 0;
        for (int shot = 0; shot < 40; ++shot) GetMapShotColour(*map, shot);
        playkit::ResetMatch(kGame1PPuzzle);
        g_stage.ParseMapHeader(*map);
        return playkit::SetUpField(0, map.get());
    };
    ASSERT_EQ(exercise(valid), 1);
    // Every proper prefix, the empty one included, has to be refused, so even the last byte of the
    // map is required.
    for (size_t n = 0; n < valid.size(); ++n) {
        std::vector<uint8_t> cut(valid.begin(), valid.begin() + n);
        EXPECT_EQ(exercise(cut), 0) << "cut to " << n;
    }
    // A fixed seed makes the same 3000 mutations on each run, so a failure can be repeated.
    std::mt19937 rng(1);
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> bytes = valid;
        const int changes = 1 + rng() % 4;
        for (int k = 0; k < changes; ++k) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        // The result is ignored because a mutated map may load or not. What matters is that
        // neither path crashes or reads out of bounds.
        exercise(bytes);
    }
}

TEST(RoundMapNames, TheTableHoldsEveryNameOnce) {
    const auto& names = RoundMapNames();
    EXPECT_EQ(names.size(), 647u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 647u);
    EXPECT_EQ(names.front(), "ta1");
    EXPECT_EQ(names[10], "a1");
    // A course has 27 areas, a to z and then the underscore, with five rounds each. Area 26, round
    // 4 is entry 26 * 5 + 4 = 134 after the ten leading names, and the second set starts at 135
    // with round 6.
    EXPECT_EQ(names[10 + 134], "_5");
    EXPECT_EQ(names[10 + 135], "a6");
    EXPECT_EQ(names[10 + 270], "xa1");
    EXPECT_EQ(names.back(), "cha_55");
}

TEST(RoundMapNames, ChoiceTable) {
    // Set 1 continues the puzzle rounds at 6, and the tenth is written as the letter a, so area 2,
    // round 4 is "ca". Challenge names join level + 1 and round + 1: level 4, round 2 is "cha_53".
    // The versus names use only the set and the last number, plus 1. Area 27, round 10 and level 5
    // are just past the end and give an empty name.
    const struct {
        int set, type, course, area, round, level, vs;
        const char* name;
    } cases[] = {
        {0, kGame1PPuzzle, 0, 9, 0, 0, 0, "ta1"},     {1, kGame1PPuzzle, 0, 0, 4, 0, 0, "tb5"},
        {0, kGame1PPuzzle, 1, 0, 0, 0, 0, "a1"},      {0, kGame1PPuzzle, 1, 26, 4, 0, 0, "_5"},
        {1, kGame1PPuzzle, 1, 2, 4, 0, 0, "ca"},      {1, kGame1PPuzzle, 1, 25, 0, 0, 0, "z6"},
        {0, kGame1PPuzzle, 2, 1, 1, 0, 0, "xb2"},     {1, kGame1PPuzzle, 2, 26, 3, 0, 0, "x_9"},
        {0, kGameCpuBattle, 1, 0, 9, 0, 0, "cn10"},   {1, kGameCpuBattle, 1, 0, 0, 0, 0, "co01"},
        {0, kGameCpuBattle, 3, 0, 4, 0, 0, "ce05"},   {1, kGameCpuBattle, 3, 0, 4, 0, 0, "cf05"},
        {0, kGame2PBattle, 1, 0, 0, 0, 15, "vs16"},   {1, kGame2PBattle, 3, 0, 7, 0, 0, "vt01"},
        {0, kGameChallenge, 1, 0, 2, 4, 0, "cha_53"}, {0, kGameCpuBattle, 2, 0, 0, 0, 0, "cha_11"},
        {0, kGame1PPuzzle, 1, 27, 0, 0, 0, ""},       {0, kGameCpuBattle, 1, 0, 10, 0, 0, ""},
        {0, kGameChallenge, 1, 0, 0, 5, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundMapName(c.set, c.type, c.course, c.area, c.round, c.level, c.vs), c.name) << c.name;
    }
}

}  // namespace
