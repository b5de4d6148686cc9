// Tile maps: reading ".pat" files from the archive and from loose files, refusing broken ones,
// and the three ways of drawing them, read off the draw log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveFixture.h"
#include "drawfound/DrawLog.h"
#include "kezlib/KezArc.h"
#include "src/base/CTilePattern.h"
#include "testkit/ReportFixture.h"

namespace {

using drawtest::SourceOf;

// Builds the bytes of a .pat file: a 16-byte header with the count, width and height at offsets 4,
// 8 and 12, the first four bytes left zero, then each cell low byte first. The count is written as
// given and never compared with the number of cells, so a test can make a header that lies: Pat(3,
// 96, 16, {1, 2}) promises three cells and carries two.
std::vector<uint8_t> Pat(int32_t count, int32_t width, int32_t height, const std::vector<uint16_t>& cells) {
    std::vector<uint8_t> out(16, 0);
    archivetest::PutLe32(out, 4, static_cast<uint32_t>(count));
    archivetest::PutLe32(out, 8, static_cast<uint32_t>(width));
    archivetest::PutLe32(out, 12, static_cast<uint32_t>(height));
    for (uint16_t c : cells) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

// A 3 x 4 map (96 x 64 pixels): cell (row r, column c) is r * 8 + c, so each names its own tile.
std::vector<uint16_t> Grid(int columns, int rows) {
    std::vector<uint16_t> cells;
    // Rows go on the outside because a map stores its cells row by row: Grid(3, 4) gives 0, 1, 2,
    // 8, 9, 10, 16, 17, 18, 24, 25, 26.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) cells.push_back(static_cast<uint16_t>(r * 8 + c));
    return cells;
}

struct TileLoad : testkit::ReportFixture {
    KezArc arc;
    // The assertion sits in a void helper, so a failed open leaves only this helper; the test body
    // goes on with an archive that is not open.
    void Pack(const std::vector<kezpack::ArchiveEntry>& entries) {
        archivetest::Write("data.kez", archivetest::Pack(entries));
        ASSERT_EQ(arc.Open("data.kez"), 1);
    }
};

TEST_F(TileLoad, ReadsTheMapFromTheArchiveOrFromItsLooseFile) {
    // A cell covers 32 x 16 pixels, so 96 x 64 is 3 columns by 4 rows, the 12 cells the header
    // counts.
    Pack({{"demoa0.pat", Pat(12, 96, 64, Grid(3, 4))}, {"demoq0_E.pat", Pat(1, 32, 16, {0x0089})}});
    CTilePattern map;
    EXPECT_FALSE(map.IsLoaded());
    // The entry is packed as "demoa0.pat", so the load has to add the extension itself, and the
    // folder argument plays no part in the archive.
    ASSERT_EQ(map.LoadByName(&arc, "attract", "demoa0"), 1);
    EXPECT_EQ(map.GetCellCount(), 12);
    EXPECT_EQ(map.GetWidth(), 96);
    EXPECT_EQ(map.GetHeight(), 64);
    EXPECT_EQ(std::vector<uint16_t>(map.GetCells(), map.GetCells() + 12), Grid(3, 4));

    // A folder in the name is passed over in the archive.
    ASSERT_EQ(map.LoadByName(&arc, "attract", "e\\demoq0_E"), 1);
    // The object still held the 12-cell map and was not freed in between, so a load has to replace
    // the old count and cells.
    EXPECT_EQ(map.GetCellCount(), 1);
    EXPECT_EQ(map.GetCells()[0], 0x0089);

    // Without an archive: grp\<folder>\<name>.pat beside the program.
    std::filesystem::create_directories("grp/attract");
    archivetest::Write("grp/attract/demob0.pat", Pat(2, 64, 16, {7, 9}));
    ASSERT_EQ(map.LoadByName(nullptr, "attract", "demob0"), 1);
    EXPECT_EQ(map.GetWidth(), 64);
    EXPECT_EQ(map.GetCells()[1], 9);
    // Three good loads must leave the report empty; the refusal test counts on this, as it takes
    // each added line for a refusal.
    EXPECT_EQ(ReportLines(), 0);

    map.Free();
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_EQ(map.GetCellCount(), 0);
}

TEST_F(TileLoad, BrokenFilesAreRefusedAndLeaveNoMap) {
    // The header takes 16 bytes, so 15 is the longest file that still falls short of it.
    std::vector<uint8_t> truncatedHeader = Pat(1, 32, 16, {5});
    truncatedHeader.resize(15);
    // Each row breaks one rule. "toosmall" counts 2 cells, but 64 x 32 pixels need 2 x 2 = 4.
    // "huge" and "wide" guard the arithmetic: two bytes for each of 0x7FFFFFFF cells overflow a
    // signed 32-bit size, and so does 67108863 columns times 134217727 rows, so a check done in 32
    // bits could wrap and let them through.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* report;  // the reason in Report.txt, or null for none of ours
    } cases[] = {
        {"short.pat", truncatedHeader, "shorter than its header"},
        {"negative.pat", Pat(-1, 32, 16, {}), "negative size"},
        {"negwidth.pat", Pat(1, -32, 16, {5}), "negative size"},
        {"cut.pat", Pat(3, 96, 16, {1, 2}), "shorter than its header says"},
        {"huge.pat", Pat(0x7FFFFFFF, 32, 16, {1}), "shorter than its header says"},
        {"toosmall.pat", Pat(2, 64, 32, {1, 2}), "its size needs more cells"},
        {"wide.pat", Pat(1, 0x7FFFFFFF, 0x7FFFFFFF, {1}), "its size needs more cells"},
    };
    std::vector<kezpack::ArchiveEntry> entries = {{"good.pat", Pat(1, 32, 16, {5})}};
    for (const auto& c : cases) entries.push_back({c.name, c.bytes});
    Pack(entries);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTilePattern map;
        // A good map goes in first, so the zeros checked below show that a refused file also drops
        // the map held before it.
        ASSERT_EQ(map.Load(&arc, "good.pat"), 1);
        // Counted after the good load, so the difference of one line belongs to the refused file
        // alone.
        int lines = ReportLines();
        EXPECT_EQ(map.Load(&arc, c.name), 0);
        EXPECT_FALSE(map.IsLoaded());
        EXPECT_EQ(map.GetCellCount(), 0);
        EXPECT_EQ(map.GetWidth(), 0);
        EXPECT_EQ(map.GetHeight(), 0);
        EXPECT_EQ(ReportLines(), lines + 1);
        EXPECT_TRUE(Reported(std::string("Pat File [") + c.name + "]: " + c.report)) << ReportBody();
        // The same bytes as a loose file.
        archivetest::Write(c.name, c.bytes);
        EXPECT_EQ(map.Load(nullptr, c.name), 0);
        EXPECT_FALSE(map.IsLoaded());
    }
    // The remaining refusals start from a map that never held anything: a name found in neither
    // place, a null name and one of 300 characters.
    CTilePattern map;
    EXPECT_EQ(map.Load(&arc, "missing.pat"), 0);
    EXPECT_EQ(map.Load(nullptr, "missing.pat"), 0);
    EXPECT_EQ(map.LoadByName(&arc, "f", nullptr), 0);
    EXPECT_EQ(map.LoadByName(&arc, "f", std::string(300, 'x').c_str()), 0);
    EXPECT_FALSE(map.IsLoaded());
    // An empty map is fine and draws nothing.
    archivetest::Write("empty.pat", Pat(0, 0, 0, {}));
    // Zero is not negative and a size of 0 x 0 needs no cells, so a bare header passes the same
    // checks that refuse the files above.
    EXPECT_EQ(map.Load(nullptr, "empty.pat"), 1);
}

// --- drawing ----------------------------------------------------------------------------------

struct TileDraw : drawtest::DrawLogTest {
    CTilePattern map;
    // The temporary directory is a local and ends with this helper, so the draws that follow can
    // rely only on what the map took in during the load.
    void Load(int32_t count, int32_t width, int32_t height, const std::vector<uint16_t>& cells) {
        testkit::TempDir dir;
        archivetest::Write("map.pat", Pat(count, width, height, cells));
        ASSERT_EQ(map.Load(nullptr, "map.pat"), 1);
    }
};

// The low seven bits of a cell name the tile, 8 to a row, and the bits above them count slots past
// the base. 0x0089 is 128 + 9: tile 9 is column 1, row 1, so its source starts at (32, 16), and
// the slot is 40 + 1. 0xFFFF gives column 7, row 15 and 511 slots.
TEST_F(TileDraw, ACellNamesItsTileAndTheTexturePastTheBaseSlot) {
    EXPECT_EQ(CTilePattern::CellSource(0x0089), (KezRect{32, 16, 64, 32}));
    EXPECT_EQ(CTilePattern::CellSlot(0x0089, 40), 41);
    EXPECT_EQ(CTilePattern::CellSource(0xFFFF), (KezRect{224, 240, 256, 256}));
    EXPECT_EQ(CTilePattern::CellSlot(0xFFFF, 0), 511);

    Load(1, 32, 16, {0x0089});
    // The position is the map's top left corner while a sprite is queued by its centre, hence 100
    // + 16 and 50 + 8 below. Alpha runs from 0 to 128, so 96 becomes 0.75.
    map.Draw(100, 50, 4, 96, 40, 0, 0, kTileNoSkip);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].command.kind, KEZ_SPRITE_POINT);
    EXPECT_EQ(log[0].slot, 41);
    EXPECT_EQ(SourceOf(log[0]), (KezRect{32, 16, 64, 32}));
    EXPECT_EQ(log[0].command.x, 116);
    EXPECT_EQ(log[0].command.y, 58);
    EXPECT_EQ(log[0].command.alpha, 0.75f);
    EXPECT_EQ(log[0].layer, 4);
}

TEST_F(TileDraw, FlatDrawingTakesTheRowsAskedForWithinTheMap) {
    Load(12, 96, 64, Grid(3, 4));
    // First row and rows are in pixels, 16 to a map row. Rows of 0 means down to the last one, so
    // {16, 0} draws 1, 2 and 3; 15 pixels hold no whole row, and 400 is cut at the map's end. A
    // start before the map or at its end (64) draws nothing.
    const struct {
        int firstRow, rows;
        std::vector<int> tileRows;  // the map rows drawn, in order
    } cases[] = {
        {0, 0, {0, 1, 2, 3}}, {16, 32, {1, 2}}, {8, 0, {}},   {-16, 32, {}}, {0, 15, {}},
        {32, 400, {2, 3}},    {48, 16, {3}},    {64, 16, {}}, {0, -16, {}},  {16, 0, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("first row " + std::to_string(c.firstRow) + ", rows " + std::to_string(c.rows));
        // Without the reset the log would still hold the tiles of the cases before.
        GrpResetOrder();
        map.Draw(10, 20, 2, 128, 0, c.firstRow, c.rows, kTileNoSkip);
        auto log = Log();
        ASSERT_EQ(log.size(), 3 * c.tileRows.size());
        for (size_t i = 0; i < log.size(); ++i) {
            // The source follows the map row but the place follows the drawn row, so the first row
            // asked for lands at the top. For {16, 32}, entry 4 is drawn row 1, column 1: map row
            // 2, cell 17, centre (58, 44).
            const int drawn = static_cast<int>(i / 3), column = static_cast<int>(i % 3);
            const int row = c.tileRows[static_cast<size_t>(drawn)];
            EXPECT_EQ(SourceOf(log[i]), CTilePattern::CellSource(static_cast<uint16_t>(row * 8 + column)));
            EXPECT_EQ(log[i].command.x, 10 + 16 + 32 * column);
            EXPECT_EQ(log[i].command.y, 20 + 8 + 16 * drawn);
        }
    }
}

TEST_F(TileDraw, TheSkipCodeLeavesGapsThatKeepTheirPlaces) {
    Load(4, 128, 16, {0, 3, 0, 0xFFFF});
    // The last argument is the skip code: with 0, the first and third cells are left out.
    map.Draw(0, 0, 2, 128, 0, 0, 0, 0);
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].command.x, 48);  // the second cell, in its own place
    EXPECT_EQ(log[1].command.x, 112);
    EXPECT_EQ(log[1].slot, 511);

    // 0xFFFF leaves every cell drawn, 0xFFFF cells included.
    GrpResetOrder();
    map.Draw(0, 0, 2, 128, 0, 0, 0, kTileNoSkip);
    EXPECT_EQ(Log().size(), 4u);
    GrpResetOrder();
    // Any cell value can be the skip code; 3 takes out just the second cell.
    map.Draw(0, 0, 2, 128, 0, 0, 0, 3);
    EXPECT_EQ(Log().size(), 3u);
}

TEST_F(TileDraw, NothingIsDrawnFromAnEmptyOrNarrowMap) {
    // The first three calls run on a map that was never loaded.
    map.Draw(0, 0, 2, 128, 0, 0, 0, kTileNoSkip);
    const float x[4] = {0, 100, 100, 0}, y[4] = {0, 0, 100, 100};
    map.DrawWarped(x, y, 2, 128, 0, kTileNoSkip);
    const KezRect r{0, 0, 100, 100};
    map.DrawStretched(&r, 2, 128, 0, 0, 0, kTileNoSkip);
    // 31 / 32 gives no columns, so the size needs no cells and the two in the file are simply more
    // than enough; the load succeeds.
    Load(2, 31, 32, {1, 2});  // narrower than one tile: no columns
    map.Draw(0, 0, 2, 128, 0, 0, 0, kTileNoSkip);
    map.DrawWarped(x, y, 2, 128, 0, kTileNoSkip);
    map.DrawStretched(&r, 2, 128, 0, 0, 0, kTileNoSkip);
    // The log was not reset in between, so this covers all six calls.
    EXPECT_TRUE(Log().empty());
}

// Corners run clockwise from the top left. Both vectors must hold four values, since they are
// indexed without a check.
void ExpectCorners(const DrawOrder& e, std::vector<float> x, std::vector<float> y) {
    EXPECT_EQ(e.command.kind, KEZ_SPRITE_CORNERS);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(e.command.cornerX[i], x[static_cast<size_t>(i)]) << "corner " << i;
        EXPECT_FLOAT_EQ(e.command.cornerY[i], y[static_cast<size_t>(i)]) << "corner " << i;
    }
}

TEST_F(TileDraw, StretchedRowsShareTheRectangleInProportion) {
    Load(12, 96, 64, Grid(3, 4));
    // 96 x 32 pixels of map (rows 1 and 2) over 192 x 96: tiles of 64 x 48.
    const KezRect dest{100, 10, 292, 106};
    // The first row of 16 and the 32 rows pick map rows 1 and 2, so the entries run from cell 8 to
    // cell 16 + 2 = 18.
    map.DrawStretched(&dest, 5, 64, 20, 16, 32, kTileNoSkip);
    auto log = Log();
    ASSERT_EQ(log.size(), 6u);
    ExpectCorners(log[0], {100, 164, 164, 100}, {10, 10, 58, 58});
    ExpectCorners(log[5], {228, 292, 292, 228}, {58, 58, 106, 106});
    EXPECT_EQ(SourceOf(log[0]), CTilePattern::CellSource(8));
    EXPECT_EQ(SourceOf(log[5]), CTilePattern::CellSource(18));
    EXPECT_EQ(log[0].command.alpha, 0.5f);
    EXPECT_EQ(log[0].layer, 5);

    // Rows past the map are left out; the tiles keep the size the rows asked for.
    GrpResetOrder();
    // Rows 3 and 4 are asked for and only row 3 exists. The height is still shared by two, 96 / 2
    // = 48, so the lower half of the rectangle stays empty.
    map.DrawStretched(&dest, 5, 64, 20, 48, 32, kTileNoSkip);
    log = Log();
    ASSERT_EQ(log.size(), 3u);
    ExpectCorners(log[0], {100, 164, 164, 100}, {10, 10, 58, 58});
}

TEST_F(TileDraw, WarpedTilesStepAlongTheParallelogramsEdges) {
    Load(4, 64, 32, Grid(2, 2));
    // Corner 2 is not used: whatever it holds changes nothing.
    const float x[4] = {100, 180, -1e9f, 120}, y[4] = {50, 70, 1e9f, 110};
    // Corner 0 to corner 1 spans the columns and corner 0 to corner 3 the rows, each divided by
    // the map's two tiles.
    map.DrawWarped(x, y, 3, 128, 0, kTileNoSkip);
    auto log = Log();
    ASSERT_EQ(log.size(), 4u);
    // Column step (40, 10), row step (10, 30).
    ExpectCorners(log[0], {100, 140, 150, 110}, {50, 60, 90, 80});
    ExpectCorners(log[1], {140, 180, 190, 150}, {60, 70, 100, 90});
    ExpectCorners(log[2], {110, 150, 160, 120}, {80, 90, 120, 110});
    // Column 1, row 1 starts at (100 + 40 + 10, 50 + 10 + 30) = (150, 90), and its far corner adds
    // both steps again.
    ExpectCorners(log[3], {150, 190, 200, 160}, {90, 100, 130, 120});
    EXPECT_EQ(SourceOf(log[3]), CTilePattern::CellSource(9));
}

}  // namespace
