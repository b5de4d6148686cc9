/*
 * Checks the 537-byte SaveData.dat from its byte layout up to loading a damaged file. The layout
 * tests encode a block directly, while the file tests go through the global g_saveBlock, which
 * saving reads and loading overwrites. The display mode is not part of the block: it is passed to
 * the save and read back with GetSavedDisplayMode. Two kinds of damage are kept apart, since a
 * file that fails as a whole gives the defaults, but a file with a valid check byte is repaired
 * value by value. Tests that edit encoded bytes must therefore reseal them to reach the second
 * path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "save/SaveFixture.h"
#include "src/base/SaveData.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Encoded(const SaveBlock& block, int32_t mode) {
    Bytes out(kSaveDataSize);
    EncodeSaveData(block, mode, out.data());
    return out;
}

SaveBlock Defaults() {
    SaveBlock b;
    SetSaveDefaults(&b);
    return b;
}

// The last byte is the XOR of the 536 bytes before it. It must be computed after the last edit, or
// the load rejects the file before looking at single values.
void Reseal(Bytes& file) {
    uint8_t x = 0;
    for (int i = 0; i < kSaveDataSize - 1; ++i) x ^= file[i];
    file[kSaveDataSize - 1] = x;
}

// The top byte is made unsigned before its shift, because a byte of 0x80 or more shifted by 24
// would not fit a signed int. The bytes 10 27 00 00 give 0x2710, which is 10000.
uint32_t Le32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Both sides are encoded with the same mode, so only the blocks can differ, and padding inside the
// struct plays no part.
bool SameBlock(const SaveBlock& a, const SaveBlock& b) {
    return Encoded(a, 0) == Encoded(b, 0);
}

using SaveDataFile = SaveFixture;

TEST(SaveDataLayout, DefaultsSitAtTheirOffsets) {
    Bytes f = Encoded(Defaults(), 1);
    ASSERT_EQ(f.size(), 537u);
    for (int i = 0; i < 104; ++i) ASSERT_EQ(f[i], 0) << "battle records at " << i;
    const char* names[] = {"QAX", "ZEB", "VUN", "KIP", "JOL"};
    const int characters[] = {2, 0, 8, 3, 5};
    // Ten tables of five 8-byte rows follow the 104 bytes of battle records. A row holds a 4-byte
    // value, three letters and a character. Table 9 row 4 starts at 104 + 360 + 32 = 496 and ends
    // at 503, just before the match point.
    for (int t = 0; t < 10; ++t)
        for (int row = 0; row < 5; ++row) {
            size_t at = 104 + 40 * t + 8 * row;
            EXPECT_EQ(Le32(f, at), t < 8 ? 10000u : 98000u) << t << "/" << row;
            EXPECT_EQ(std::memcmp(&f[at + 4], names[row], 3), 0) << t << "/" << row;
            EXPECT_EQ(f[at + 7], characters[row]) << t << "/" << row;
        }
    const struct {
        size_t offset;
        int value;
    } settings[] = {{504, 2}, {505, 1}, {522, 255}, {523, 255}, {524, 255},
                    {525, 0}, {526, 0}, {528, 1},   {529, 0},   {530, 0}};
    for (const auto& s : settings) EXPECT_EQ(f[s.offset], s.value) << "offset " << s.offset;
    EXPECT_EQ(Le32(f, 532), 1u);
}

TEST(SaveDataLayout, CheckByteOfAZeroBlockInFullScreenIsOne) {
    // With the other bytes zero, the low byte of the mode is the only one that contributes to the
    // XOR, so the result is 1.
    EXPECT_EQ(Encoded(SaveBlock{}, 1)[536], 1);
}

TEST_F(SaveDataFile, RoundTripKeepsEveryFieldAndTheMode) {
    SetSaveDefaults(&g_saveBlock);
    // Record 12 is the last of the 13 that fit into 104 bytes at 8 bytes each, and 65535 fills its
    // 16-bit count. The last ranking row and the last reserved byte are set too, so that a copy
    // stopping short would show.
    g_saveBlock.battleRecords[12] = {65535, 2, 3, 4};
    g_saveBlock.rankings[9][4] = {123456789, {'A', '%', ' '}, 9};
    g_saveBlock.matchPoint = 4;
    g_saveBlock.guideLine = 0;
    g_saveBlock.reserved506[15] = 0xAB;
    g_saveBlock.musicVolume = 0;
    g_saveBlock.seVolume = 17;
    g_saveBlock.screenAdjustX = -5;
    g_saveBlock.screenAdjustY = 127;
    g_saveBlock.rowPushPace = 2;
    g_saveBlock.endingSeen = g_saveBlock.allClearSeen = 1;
    SaveBlock saved = g_saveBlock;
    ASSERT_EQ(SaveGameData(0), 1);
    EXPECT_EQ(testkit::ReadFileBytes("SaveData.dat").size(), 537u);
    EXPECT_FALSE(plat::FileExists("SaveData.dat.tmp"));

    // Memory goes back to the defaults first, so the saved values can only come from the file.
    SetSaveDefaults(&g_saveBlock);
    ASSERT_EQ(LoadGameData(), 1);
    EXPECT_TRUE(SameBlock(g_saveBlock, saved));
    EXPECT_EQ(GetSavedDisplayMode(), 0);
    EXPECT_EQ(ReportLines(), 0);
}

TEST_F(SaveDataFile, RejectedFilesGiveTheDefaultsInFullScreen) {
    // Mode 0 differs from the full-screen default of 1, so a mode kept from a rejected file would
    // show as well.
    Bytes good = Encoded(Defaults(), 0);
    good[505] = 0;  // guide off, so a kept value would show
    Reseal(good);
    const struct {
        const char* what;
        Bytes file;  // empty: no file
        const char* report;
    } cases[] = {
        {"missing", {}, "[ SaveData.dat ] が開けませんでした"},
        {"536 bytes", Bytes(good.begin(), good.end() - 1), "[ SaveData.dat ] が正常に読めませんでした"},
        {"check byte off by one bit",
         [&] {
             Bytes b = good;
             b[536] ^= 1;
             return b;
         }(),
         "チェックバイト"},
        {"block off by one bit",
         [&] {
             Bytes b = good;
             b[200] ^= 0x10;
             return b;
         }(),
         "チェックバイト"},
        {"all zero", Bytes(537, 0), "すべて 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The report starts afresh for each case, so that the count of one line below belongs to
        // this case alone.
        ASSERT_EQ(KezReportInit(), 1);
        plat::RemoveFile("SaveData.dat");
        if (!c.file.empty()) testkit::WriteFileBytes("SaveData.dat", c.file.data(), c.file.size());
        // Spoils the block in memory, so the load has to write the defaults itself even when there
        // is no file to read.
        g_saveBlock.guideLine = 0;
        EXPECT_EQ(LoadGameData(), 0);
        EXPECT_TRUE(SameBlock(g_saveBlock, Defaults()));
        EXPECT_EQ(GetSavedDisplayMode(), 1);
        EXPECT_EQ(ReportLines(), 1);
        EXPECT_TRUE(Reported(c.report));
    }
}

TEST_F(SaveDataFile, ValuesOutOfRangeTakeTheirDefaultsAndTheRestIsKept) {
    SaveBlock block = Defaults();
    block.seVolume = 17;
    block.battleRecords[3].secondLosses = 40;
    block.rankings[2][1] = {5550, {'Z', 'Z', 'Z'}, 7};
    Bytes f = Encoded(block, 0);
    const struct {
        size_t offset;
        uint8_t value;
    } edits[] = {
        {504, 0},                  // match point
        {505, 2},                  // guide line
        {528, 3},                  // row-push pace
        {529, 7},                  // ending seen
        {530, 0xFF},               // all-clear seen
        {104 + 4, 'a'},            // table 0 row 0, first letter (not offered by the name entry)
        {104 + 8 + 6, 0x00},       // table 0 row 1, third letter
        {104 + 40 + 7, 10},        // table 1 row 0, character
        {104 + 40 + 8 + 3, 0x80},  // table 1 row 1, value negative
        {532, 2},                  // display mode
    };
    // The ranking edits hit single fields of a row. The last one, at 104 + 40 + 8 + 3 = 155, sets
    // the sign bit of a value that was 10000.
    for (const auto& e : edits) f[e.offset] = e.value;
    Reseal(f);
    testkit::WriteFileBytes("SaveData.dat", f.data(), f.size());

    // A repaired file still counts as loaded, unlike a rejected one, which returns 0.
    ASSERT_EQ(LoadGameData(), 1);
    const SaveBlock& b = g_saveBlock;
    EXPECT_EQ(b.matchPoint, 2);
    EXPECT_EQ(b.guideLine, 1);
    EXPECT_EQ(b.rowPushPace, 1);
    EXPECT_EQ(b.endingSeen, 0);
    EXPECT_EQ(b.allClearSeen, 0);
    EXPECT_EQ(b.rankings[0][0].name[0], 'Q');
    EXPECT_EQ(b.rankings[0][1].name[2], 'B');
    EXPECT_EQ(b.rankings[1][0].character, 2);
    EXPECT_EQ(b.rankings[1][1].value, 10000);
    EXPECT_EQ(GetSavedDisplayMode(), 1);
    // Untouched neighbours of the repaired values stay as stored.
    EXPECT_EQ(b.seVolume, 17);
    EXPECT_EQ(b.battleRecords[3].secondLosses, 40);
    EXPECT_EQ(b.rankings[0][0].name[1], 'A');
    EXPECT_EQ(b.rankings[1][1].character, 0);
    EXPECT_EQ(b.rankings[2][1].value, 5550);
    EXPECT_EQ(std::memcmp(b.rankings[2][1].name, "ZZZ", 3), 0);
    EXPECT_EQ(ReportLines(), 1);
    EXPECT_TRUE(Reported("値 10 個が範囲外"));
    // The match point is named first although the ranking byte edited at 108 lies before it at
    // 504, so the report does not follow file order.
    EXPECT_TRUE(Reported("最初: match point"));
}

TEST_F(SaveDataFile, AStartThatEndedBeforeTheDeviceStoresWindowMode) {
    // With no file the load fails and leaves the defaults, with full screen as the saved mode. The
    // save then stores the mode it is given, 0 for a window, and not the one from that load.
    ASSERT_EQ(LoadGameData(), 0);
    ASSERT_EQ(SaveGameData(0), 1);
    ASSERT_EQ(LoadGameData(), 1);
    EXPECT_EQ(GetSavedDisplayMode(), 0);
    EXPECT_TRUE(SameBlock(g_saveBlock, Defaults()));
}

}  // namespace
