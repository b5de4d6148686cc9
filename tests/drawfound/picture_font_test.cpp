// Six-piece pictures and the two bitmap fonts, read off the draw log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawfound/DrawLog.h"
#include "platform/plat_gfx_record.h"
#include "src/base/Fonts.h"
#include "src/base/SixPiecePicture.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

using drawtest::DrawLogTest;
using drawtest::ExpectPieces;
using drawtest::Piece;
using drawtest::SourceOf;

// The six pieces of the picture in slots 40..45 drawn in place.
const Piece kInPlace[6] = {
    {40, 128, 112, {0, 0, 256, 256}}, {41, 384, 112, {0, 0, 256, 256}}, {42, 576, 112, {0, 0, 128, 256}},
    {43, 128, 368, {0, 0, 256, 256}}, {44, 384, 368, {0, 0, 256, 256}}, {45, 576, 368, {0, 0, 128, 256}},
};

std::vector<Piece> Pieces() {
    return drawtest::Pieces(DrawLogTest::Log());
}

using SixPiecePicture = DrawLogTest;

TEST_F(SixPiecePicture, InPlaceThePiecesSpanSixteenRowsBeyondTheScreenAtTopAndBottom) {
    DrawBackground(40, 7);
    ExpectPieces(Pieces(), {std::begin(kInPlace), std::end(kInPlace)});
    for (const DrawOrder& e : Log()) {
        EXPECT_EQ(e.layer, 7);
        EXPECT_EQ(e.command.alpha, 1.0f);
    }

    GrpResetOrder();
    DrawBackgroundAlpha(40, 64, 9);
    ExpectPieces(Pieces(), {std::begin(kInPlace), std::end(kInPlace)});
    for (const DrawOrder& e : Log()) EXPECT_EQ(e.command.alpha, 0.5f);

    GrpResetOrder();
    DrawBackgroundScrolled(40, 0, -16, 7);
    ExpectPieces(Pieces(), {std::begin(kInPlace), std::end(kInPlace)});
}

TEST_F(SixPiecePicture, ScrolledPiecesWhollyOffTheScreenAreNotQueued) {
    const struct {
        int dx, dy;
        std::vector<int> slots;  // the pieces queued, in order
    } cases[] = {
        {640, -16, {}},
        {-300, -16, {41, 42, 44, 45}},  // the first column ends at -44
        {-256, 0, {41, 42, 44, 45}},    // an edge on -256 is off
        {-255, 0, {40, 41, 42, 43, 44, 45}},
        {-384, 0, {41, 42, 44, 45}},  // the third column's left edge at 128 still shows
        {-512, 0, {42, 45}},
        {-640, 0, {}},  // the third column is 128 wide: its edge at -128 is off
        {639, 0, {40, 43}},
        {0, -256, {43, 44, 45}},
        {0, 224, {40, 41, 42}},  // the second row starts at 480
        {0, 480, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy));
        GrpResetOrder();
        DrawBackgroundScrolled(40, c.dx, c.dy, 3);
        std::vector<int> slots;
        for (const Piece& p : Pieces()) slots.push_back(p.slot);
        EXPECT_EQ(slots, c.slots);
    }
    GrpResetOrder();
    DrawBackgroundScrolled(40, -300, 100, 3);
    ExpectPieces(Pieces(), {{41, -300 + 384, 228, {0, 0, 256, 256}},
                            {42, -300 + 576, 228, {0, 0, 128, 256}},
                            {44, -300 + 384, 484, {0, 0, 256, 256}},
                            {45, -300 + 576, 484, {0, 0, 128, 256}}});
}

// Loose 4 x 4 pictures "<name>.keh" in the current directory.
void WritePictures(std::initializer_list<std::string> names) {
    std::vector<uint16_t> pixels(16, 0xF800);
    std::vector<uint8_t> bytes = kezpack::EncodeKeh(4, 4, pixels.data());
    for (const std::string& name : names) testkit::WriteFileBytes(name + ".keh", bytes.data(), bytes.size());
}

TEST(SixPieceLoad, LoadsTheSixPiecesInOrderAndStopsAtTheFirstMissing) {
    testkit::TempDir dir;
    plat::RecordingGfxDevice device;
    ASSERT_EQ(GrpInit(nullptr, 0), 1);
    WritePictures({"wall_0", "wall_1", "wall_2", "wall_3", "wall_4", "wall_5", "gap_0", "gap_1", "gap_3"});

    EXPECT_EQ(LoadSixPieceImage(100, "grp", "wall", 1), 1);
    for (int slot = 100; slot < 106; ++slot) EXPECT_EQ(g_grpTextureSlots[slot], slot);

    EXPECT_EQ(LoadSixPieceImage(200, "grp", "gap", 0), 0);
    EXPECT_EQ(g_grpTextureSlots[200], 200);
    EXPECT_EQ(g_grpTextureSlots[201], 201);
    EXPECT_EQ(g_grpTextureSlots[202], -1);
    EXPECT_EQ(g_grpTextureSlots[203], -1) << "nothing is loaded after the missing piece";

    EXPECT_EQ(LoadSixPieceImage(300, "grp", std::string(80, 'x').c_str(), 0), 0);
    EXPECT_EQ(LoadSixPieceImage(300, "grp", nullptr, 0), 0);
    GrpReleaseAllTextures();
    GrpTerm();
}

// --- fonts ------------------------------------------------------------------------------------

using Fonts = DrawLogTest;

struct Glyph {
    float x, y;
    KezRect source;
};

std::vector<Glyph> FixedGlyphs() {
    std::vector<Glyph> out;
    for (const DrawOrder& e : DrawLogTest::Log()) {
        EXPECT_EQ(e.command.kind, KEZ_SPRITE_POINT);
        out.push_back({e.command.x, e.command.y, SourceOf(e)});
    }
    return out;
}

TEST_F(Fonts, FixedFontAdvancesByEachGlyphsWidthFromTheTopLeftCorner) {
    EXPECT_EQ(DrawFontString(100, 50, 64, "A B", 22, 9), 80);
    std::vector<Glyph> g = FixedGlyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].x, 116);
    EXPECT_EQ(g[0].y, 66);
    EXPECT_EQ(g[0].source, (KezRect{0, 0, 32, 32}));
    EXPECT_EQ(g[1].x, 164);  // 100 + 32 + 16, then half of 32
    EXPECT_EQ(g[1].source, (KezRect{32, 0, 64, 32}));
    for (const DrawOrder& e : Log()) {
        EXPECT_EQ(e.slot, 22);
        EXPECT_EQ(e.layer, 9);
        EXPECT_EQ(e.command.alpha, 0.5f);
    }

    // Odd sizes: the centre takes the truncated half.
    GrpResetOrder();
    EXPECT_EQ(DrawFontString(0, 0, 128, "IQ1!", 22, 9), 19 + 32 + 24 + 16);
    g = FixedGlyphs();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].x, 9);
    EXPECT_EQ(g[0].source, (KezRect{80, 128, 99, 160}));
    EXPECT_EQ(g[1].x, 19 + 16);
    EXPECT_EQ(g[1].y, 18);
    EXPECT_EQ(g[1].source, (KezRect{128, 128, 160, 165}));
    EXPECT_EQ(g[2].source, (KezRect{224, 96, 248, 128}));
    EXPECT_EQ(g[3].source, (KezRect{104, 128, 120, 160}));
}

TEST_F(Fonts, FixedFontSkipsWhatItHasNoGlyphFor) {
    EXPECT_EQ(DrawFontString(0, 0, 128, "O0", 22, 9), 64);
    std::vector<Glyph> g = FixedGlyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].source, g[1].source);

    GrpResetOrder();
    const char unmapped[] = {'#', 'a', 'z', '~', '\x01', '\x7F', '\x80', '\xFF', 0};
    EXPECT_EQ(DrawFontString(0, 0, 128, unmapped, 22, 9), 0);
    EXPECT_EQ(DrawFontString(0, 0, 128, "", 22, 9), 0);
    EXPECT_EQ(DrawFontString(0, 0, 128, nullptr, 22, 9), 0);
    EXPECT_TRUE(Log().empty());

    // Every letter and digit has a glyph, and each glyph lies on a 256 x 192 sheet.
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?")) {
        const int glyph = FixedFontCharMap[c - kFixedFontFirstChar];
        ASSERT_GE(glyph, 0) << c;
        const FixedFontGlyph& f = FixedFontGlyphs[glyph];
        EXPECT_LE(f.x + f.width, 256) << c;
        EXPECT_LE(f.y + f.height, 192) << c;
    }
}

TEST_F(Fonts, ProportionalGlyphsFillTheirBoxesAndStretchWhenTheSourceDiffers) {
    DrawPropString(10, 20, "I", PropFontMetrics, 32, 0, 118);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].command.kind, KEZ_SPRITE_CORNERS);
    EXPECT_EQ(SourceOf(log[0]), (KezRect{104, 96, 113, 120}));
    EXPECT_EQ(log[0].command.cornerX[0], 10);
    EXPECT_EQ(log[0].command.cornerX[1], 18);  // an 8-wide box from a 9-pixel source
    EXPECT_EQ(log[0].command.cornerY[0], 20);
    EXPECT_EQ(log[0].command.cornerY[2], 44);
    EXPECT_EQ(PropStringWidth("MI", PropFontMetrics, 32), 28);

    // A source of the box's own size is the plain sprite; lower case takes the capitals' glyphs.
    GrpResetOrder();
    DrawPropString(10, 20, "Aa 1", PropFontMetrics, 32, 1, 118);
    log = Log();
    ASSERT_EQ(log.size(), 4u);
    for (int i : {0, 1, 3}) EXPECT_EQ(log[i].command.kind, KEZ_SPRITE_POINT) << i;
    EXPECT_EQ(SourceOf(log[0]), (KezRect{32, 24, 48, 48}));
    EXPECT_EQ(SourceOf(log[1]), SourceOf(log[0]));
    EXPECT_EQ(log[0].command.x, 18);
    EXPECT_EQ(log[1].command.x, 34);
    EXPECT_EQ(log[0].command.y, 32);
    // The space stretches one corner texel over its 16 x 24 box.
    EXPECT_EQ(log[2].command.kind, KEZ_SPRITE_CORNERS);
    EXPECT_EQ(SourceOf(log[2]), (KezRect{127, 127, 128, 128}));
    EXPECT_EQ(log[2].command.cornerX[0], 42);
    EXPECT_EQ(log[2].command.cornerX[1], 58);
    EXPECT_EQ(log[3].command.x, 66);
    EXPECT_EQ(SourceOf(log[3]), (KezRect{0, 0, 16, 24}));

    GrpResetOrder();
    DrawPropStringAlpha(0, 0, 32, "WI", PropFontMetrics, 32, 1, 118);
    log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].command.kind, KEZ_SPRITE_POINT);  // W: 20 x 24 both
    EXPECT_EQ(log[0].command.alpha, 0.25f);
    EXPECT_EQ(log[1].command.alpha, 0.25f);
    EXPECT_EQ(log[1].command.cornerX[0], 20);
}

TEST_F(Fonts, ProportionalTextNeverReadsPastTheTable) {
    // Bytes below the first character or past the 96 records: nothing drawn, no advance.
    const char outside[] = {'A', '\x01', '\x1F', '\x80', '\xFF', 'A', 0};
    DrawPropString(0, 0, outside, PropFontMetrics, 32, 0, 118);
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].command.x, 24);
    EXPECT_EQ(PropStringWidth(outside, PropFontMetrics, 32), 32);

    // A short table covers only its own characters; the index wraps modulo 256.
    const PropGlyph two[2] = {{0, 0, 8, 8, 8, 8}, {8, 0, 8, 8, 5, 8}};
    EXPECT_EQ(PropStringWidth("ABCA", two, 'A'), 8 + 5 + 8);
    EXPECT_EQ(PropStringWidth("\x01", two, 0x101), 8);
    EXPECT_EQ(PropStringWidth(nullptr, two, 'A'), 0);

    // Characters the table does not name get the narrow blank cell.
    EXPECT_EQ(PropStringWidth("#+,", PropFontMetrics, 32), 24);
}

}  // namespace
