// The generated archive against the game's own loaders: every image a texture set or tile-map
// loader can ask for is there, and the pictures hold the cells their drawing cuts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kezlib/CCGDat.h"
#include "kezlib/KezArc.h"
#include "platform/plat_gfx_record.h"
#include "src/base/CTilePattern.h"
#include "src/base/Fonts.h"
#include "src/base/GrpSystem.h"
#include "src/base/TextureSets.h"
#include "testkit/ReportFixture.h"
#include "testkit/Samples.h"

namespace {

// The sample data archive in a fresh directory.
struct SampleArt : testkit::ReportFixture {
    // Shared by Load and, through GrpSetDataArchive, by the texture loaders. It is a fixture
    // member, so it outlives the test body that lends its address to the renderer.
    KezArc arc;
    // The copy comes before the open because Open takes the bare file name. A fatal failure here
    // makes googletest skip the test body, so the tests can take the archive as open.
    void SetUp() override {
        testkit::ReportFixture::SetUp();
        ASSERT_TRUE(testkit::CopySample("Plink.kez"));
        ASSERT_EQ(arc.Open("Plink.kez"), 1);
    }
    struct Image {
        int width = 0, height = 0;
        std::vector<uint16_t> pixels;
        // Rows are stored one after another: in a 256-wide image, (3, 2) is element 2 * 256 + 3 =
        // 515. There is no range check, so callers compare sizes with the image before they probe
        // a rectangle.
        uint16_t At(int x, int y) const {
            return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
        }
        // 1 when some pixel of the rectangle is not black (the colour key).
        bool HasInk(int left, int top, int w, int h) const {
            // Right and bottom edges are exclusive, and the scan ends at the first non-zero pixel.
            // An empty rectangle has no ink.
            for (int y = top; y < top + h; ++y)
                for (int x = left; x < left + w; ++x)
                    if (At(x, y)) return true;
            return false;
        }
    };
    // A failed load is recorded as a non-fatal failure, since a function that returns a value
    // cannot use ASSERT. The caller then gets a 0 x 0 image with no pixels, which fails its size
    // checks.
    Image Load(const std::string& name) {
        CCGDat dat;
        Image image;
        EXPECT_EQ(dat.Load(&arc, (name + ".keh").c_str()), 0) << name;
        if (!dat.GetPixels()) return image;
        image.width = dat.GetWidth();
        image.height = dat.GetHeight();
        const uint8_t* p = dat.GetPixels();
        // Each pixel is two bytes, low byte first: 0x00, 0xF8 becomes 0xF800. The pixels are
        // copied out because dat goes away on return.
        for (int i = 0; i < image.width * image.height; ++i)
            image.pixels.push_back(static_cast<uint16_t>(p[2 * i] | p[2 * i + 1] << 8));
        return image;
    }
};

// The attract intro's maps and the first slot of each one's textures in the attract set.
const std::pair<const char*, int> kAttractMaps[24] = {
    {"demoa0", 2},   {"demob0", 7},   {"democ0", 10},       {"democ1", 13},     {"demod0", 24},
    {"demod1", 31},  {"demoe1", 38},  {"demof1", 47},       {"demoh0", 56},     {"demoh2", 59},
    {"demoi0", 62},  {"demoi1", 66},  {"demoi2", 71},       {"at_ch3c00", 75},  {"demoj0", 77},
    {"demoj2", 86},  {"demok0", 93},  {"demol0", 97},       {"at_ch1k05", 101}, {"demom1", 104},
    {"demop0", 117}, {"demop1", 119}, {"e\\demoq0_E", 121}, {"demoq1", 123},
};

// Stands in for the stage background loader and reports success for any stage, so an ending's
// result depends on its own pictures.
int AnyStage(int, int) {
    return 1;
}

TEST_F(SampleArt, EveryTextureSetAndTileMapTheGameLoadsIsInTheArchive) {
    plat::RecordingGfxDevice device;
    ASSERT_EQ(GrpInit(nullptr, 0), 1);
    // The renderer now works from the fixture's archive; the pointer is taken back at the end of
    // the test, while arc still exists.
    GrpSetDataArchive(&arc);
    const int linesBefore = ReportLines();  // the renderer's start-up notes
    const std::pair<const char*, int (*)()> loaders[] = {
        {"game", LoadGameTextures},         {"title", LoadTitleTextures},
        {"option", LoadOptionTextures},     {"map", LoadMapTextures},
        {"attract", LoadAttractTextures},   {"flow", LoadFlowTextures},
        {"congrats", LoadCongratsTextures}, {"game over", LoadGameOverTextures},
        {"select", LoadSelectTextures},     {"challenge result", LoadChallengeResultTextures},
    };
    // The sets reuse slot numbers (the game set fills 0-115, and the title set lies within 0-122),
    // so each loader starts from empty slots.
    for (const auto& [name, load] : loaders) {
        GrpReleaseAllTextures();
        EXPECT_EQ(load(), 1) << name;
    }
    // Ten characters with both values of the letter flag make twenty picture names, each with its
    // own six pieces.
    for (int character = 0; character < 10; ++character)
        for (int letter : {0, 1})
            EXPECT_EQ(LoadNextOpponentTextures(character, letter), 1) << character << letter;
    // One stage is passed so that the background step runs too. Its number does not matter,
    // because AnyStage ignores its arguments.
    for (int ending = 0; ending < kEndingCount; ++ending) {
        const int stages[1] = {0};
        EXPECT_EQ(LoadEndingTextures(ending, 1, stages, AnyStage), 1) << ending;
    }

    // Each map draws only from its own textures, and only tiles the textures have.
    std::map<int, std::string> attract;
    // Turns the list round to look up a name by slot. A slot that is not in the set yields an
    // empty name, which cannot pass the prefix check below.
    for (const TextureSetEntry& e : AttractTextureSet()) attract[e.slot] = e.name;
    for (const auto& [name, base] : kAttractMaps) {
        SCOPED_TRACE(name);
        CTilePattern map;
        ASSERT_EQ(map.LoadByName(&arc, "attract", name), 1);
        const std::string own = KezBaseName(name);
        for (int32_t i = 0; i < map.GetCellCount(); ++i) {
            const uint16_t cell = map.GetCells()[i];
            // The cell's slot is counted from this map's first slot, so a wrong base in
            // kAttractMaps shows up here as another map's texture.
            const std::string texture = attract[CTilePattern::CellSlot(cell, base)];
            // The underscore is part of the comparison, so a longer name that merely begins with
            // this map's name does not match. The assertion is fatal so that one bad map does not
            // report every cell.
            ASSERT_EQ(texture.substr(0, own.size() + 1), own + "_") << "cell " << i;
        }
    }
    // The loaders may write to the report as well as return a result. Any line added since the
    // start-up notes fails the test, and the report is printed.
    EXPECT_EQ(ReportLines(), linesBefore) << ReportBody();
    // The archive is detached first, so the renderer holds no pointer to arc once the fixture is
    // destroyed.
    GrpSetDataArchive(nullptr);
    GrpReleaseAllTextures();
    GrpTerm();
}

TEST_F(SampleArt, PicturesHoldTheCellsTheirDrawingCuts) {
    // name, the width and height the drawing needs at least.
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {
        {"bdbla000", 128, 64},     {"bcbpur00", 16, 16},     {"bdekaa01_8", 96, 96},
        {"bdekaa00_f", 96, 96},    {"bdekab00", 240, 112},   {"bdekab01", 64, 40},
        {"bstara00", 96, 64},      {"brainb00", 128, 128},   {"sblockb0", 128, 32},
        {"oblock01", 96, 64},      {"danpaa00", 112, 64},    {"danpab00", 96, 32},
        {"hblock00", 64, 29},      {"hblock01", 64, 29},     {"bkant00", 128, 96},
        {"bkant01", 104, 80},      {"bkogekj0", 48, 48},     {"h_hyou00", 72, 8},
        {"hurry000", 64, 64},      {"hurry001", 96, 64},     {"hurry002", 64, 48},
        {"bnext000_8", 48, 56},    {"bnextkr0", 48, 56},     {"bkogeki0", 32, 32},
        {"bkogeki1", 64, 24},      {"totalvs", 148, 48},     {"vmark000", 48, 32},
        {"bdefx01", 64, 64},       {"bdefx00", 128, 32},     {"bdeth000", 128, 64},
        {"bwfont00", 130, 64},     {"bwarea_7", 224, 40},    {"bkiraa02", 32, 32},
        {"bektkr00", 120, 120},    {"beyokok0", 80, 64},     {"beyokok1", 96, 96},
        {"becross0", 64, 64},      {"becross1", 32, 32},     {"beawa000", 24, 16},
        {"berainb2", 64, 32},      {"beraina0", 32, 32},     {"h_smoke0", 48, 24},
        {"beray00", 32, 12},       {"gmfontx0", 200, 128},   {"gmfontx1", 176, 64},
        {"gmfontx3", 256, 64},     {"gmfontx2", 256, 64},    {"e_titlea00_2", 256, 256},
        {"e_titlea00_4", 256, 64}, {"tlogo02", 160, 56},     {"tselectx", 256, 32},
        {"tpanel", 48, 32},        {"gmenupn0_1", 256, 80},  {"gmenupn0_2", 152, 80},
        {"gmenupn1_1", 256, 64},   {"gmenupn1_2", 104, 64},  {"gmenupn3", 48, 56},
        {"gamemenu", 320, 80},     {"gmenuaw0", 128, 80},    {"mdseluz0", 256, 256},
        {"mdsebub0", 64, 64},      {"mdselbk0_1", 256, 64},  {"mdselbk0_2", 72, 64},
        {"mdmojib0", 232, 32},     {"mdmojib1", 200, 32},    {"mdmojib2", 216, 32},
        {"mdmojib3", 192, 32},     {"mdmojib4", 248, 64},    {"ch_start", 160, 32},
        {"plselr00", 112, 64},     {"mdsetmi0", 256, 32},    {"e_mdmoji01_1", 256, 24},
        {"e_mdmoji00_1", 144, 24}, {"chmoji_2e", 256, 24},   {"e_opmoji24_1", 144, 24},
        {"optbak00_2", 128, 32},   {"optbubp0", 96, 96},     {"optgru00", 32, 32},
        {"plses9", 32, 32},        {"plse0x", 58, 58},       {"map0_15", 256, 256},
        {"fontmap", 240, 200},     {"map1", 96, 96},         {"map2", 64, 80},
        {"map4", 64, 64},          {"map5", 128, 128},       {"mapse9", 48, 48},
        {"flow0", 256, 160},       {"ch_kekka1", 256, 128},  {"ch_kekka2", 152, 128},
        {"font_ch2", 216, 96},     {"congra0g_02", 96, 112}, {"overa00_0_2", 96, 112},
        {"overb00_0", 168, 192},   {"overb07_1", 120, 144},  {"overs00_a", 96, 96},
        {"eddemo9_5", 128, 32},    {"eddemoa_3", 56, 160},   {"edfont_9", 256, 256},
        {"tlogo02_ed", 160, 56},   {"ed_com", 100, 25},      {"korvo_0", 256, 256},
        {"korvo_1", 256, 64},      {"demoe4", 96, 96},       {"demoi4", 240, 176},
        {"demom0", 256, 256},      {"demon0", 64, 64},       {"demoo2", 96, 128},
        {"demoo4", 64, 64},        {"demoq2_1", 128, 128},   {"demod0_6", 256, 256},
        {"demoq1_0", 256, 256},
    };
    // These are minimums, so larger art passes. A picture that fails to load counts as 0 x 0 and
    // fails both checks, and the loop goes on to name every picture that falls short.
    for (const auto& s : sizes) {
        const Image image = Load(s.name);
        EXPECT_GE(image.width, s.width) << s.name;
        EXPECT_GE(image.height, s.height) << s.name;
    }

    // Six pieces: 256, 256, 128 wide; the picture starts 16 rows down, where the screen does.
    for (const char* name : {"E_next9", "E_nextj", "E_flow1", "over0", "ch00", "democ2", "e_gmenubk"}) {
        // Pieces 0-2 are the upper row and 3-5 the lower, left to right, so piece % 3 is the
        // column and the third column is the narrow one.
        for (int piece = 0; piece < 6; ++piece) {
            SCOPED_TRACE(std::string(name) + " piece " + std::to_string(piece));
            const Image image = Load(std::string(name) + "_" + std::to_string(piece));
            // Fatal, because the ink checks below index the pixels by these sizes.
            ASSERT_EQ(image.width, piece % 3 == 2 ? 128 : 256);
            ASSERT_EQ(image.height, 256);
            // Two rows of 256 make 512 lines, of which 16 at each end fall outside the 480-line
            // screen: rows 0-15 of an upper piece and 240-255 of a lower one.
            const int clear = piece < 3 ? 0 : 240;
            EXPECT_FALSE(image.HasInk(0, clear, image.width, 16));
            // The band next to the clear one, rows 16-31 or 224-239, must have ink, so the art
            // really reaches the edge of the screen.
            EXPECT_TRUE(image.HasInk(0, piece < 3 ? 16 : 224, image.width, 16));
        }
    }
}

TEST_F(SampleArt, FontSheetsHaveAGlyphInEveryCellTheTablesName) {
    for (const char* name : {"font", "font_R", "tfont0"}) {
        SCOPED_TRACE(name);
        const Image sheet = Load(name);
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!%&@()-.?")) {
            // The index is unsigned, so a character below the table's first would wrap to a huge
            // value. The string above must hold only characters the table covers.
            const PropGlyph& g = PropFontMetrics[static_cast<size_t>(c - kPropFontFirstChar)];
            // The cell has to lie on the sheet before HasInk may read it.
            ASSERT_LE(g.x + g.width, sheet.width) << c;
            ASSERT_LE(g.y + g.height, sheet.height) << c;
            EXPECT_TRUE(sheet.HasInk(g.x, g.y, g.width, g.height)) << c;
        }
        // A space is drawn by stretching texel (127, 127) over its whole box, so ink there would
        // show as a solid block between words.
        EXPECT_FALSE(sheet.HasInk(127, 127, 1, 1)) << "the space stretches a clear texel";
    }
    const Image fixed = Load("gmfont10");
    // Walks the glyph table itself rather than a string, so a record is checked whether or not a
    // character maps to it.
    for (const FixedFontGlyph& g : FixedFontGlyphs) {
        ASSERT_LE(g.x + g.width, fixed.width);
        ASSERT_LE(g.y + g.height, fixed.height);
        EXPECT_TRUE(fixed.HasInk(g.x, g.y, g.width, g.height)) << g.x << "," << g.y;
    }
    // Ending font: glyph code k is character 32 + k, columns 8-15 on the second sheet.
    const Image even = Load("edfont_0"), odd = Load("edfont_1");
    for (char c : std::string("AZaz09")) {
        // 'A' is 65, so code 33, row 2, column 1: the even sheet at (32, 64). 'z' is 122, so code
        // 90, row 5, column 10: the odd sheet at (64, 160).
        const int code = c - 32, row = code / 16, column = code % 16;
        const Image& sheet = column < 8 ? even : odd;
        // Cells are 32 apart, but only the first 27 columns are examined; ink in the last five
        // does not count.
        EXPECT_TRUE(sheet.HasInk(32 * (column % 8), 32 * row, 27, 32)) << c;
    }
    // Code 0 is row 0, column 0 of the even sheet. It has to stay blank so that a space draws
    // nothing visible.
    EXPECT_FALSE(even.HasInk(0, 0, 27, 32)) << "code 0 is the space";
}

}  // namespace
