// The name entry after a game: the grid's cursor, the letters, OK and cancel, the refused names,
// what is drawn, and the road from the entry through the table to the black screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "options/OptionKit.h"
#include "src/screens/NameEntry.h"
#include "src/screens/Rankings.h"

namespace {

using namespace optiontest;

// A 1P PUZZLE NORMAL game of 1500 points with two continues: the best of the default table.
struct NameEntry : optiontest::OptionTest {
    // The base SetUp has to run first, because it sets the score, continues and character that are
    // replaced here.
    void SetUp() override {
        OptionTest::SetUp();
        screen = [] { return RunNameEntry(0); };
        g_shooter[0].score = 1500;
        g_shooter[0].continuesDigit = 2;
        g_shooter[0].character = 6;
    }
    // The argument 1 starts the entry, while the 0 passed by the screen callback runs it on. The
    // extra frame fills the draw log, so tests can read texts right after Start.
    void Start() {
        RunNameEntry(1);
        Frame();
    }
    // The length is fixed at three, so places not yet filled show up as spaces: "AB " after two
    // letters.
    static std::string Letters() { return std::string(reinterpret_cast<const char*>(entryLetters), 3); }
    static std::string Stored(int row) {
        return std::string(reinterpret_cast<const char*>(g_saveBlock.rankings[0][row].name), 3);
    }
    // Types the text from the cursor at A: each glyph found by moving right along its row.
    void Type(const std::string& text) {
        for (char c : text) {
            // The character must be in kNameGlyphs, as the search has no other end. The row is
            // reached before the column because left and right do nothing in the OK row. With 11
            // columns, M at index 12 is row 1, column 1.
            int k = 0;
            while (kNameGlyphs[k][0] != c) ++k;
            while (gridRow != k / kNameGridColumns) Press(gridRow < k / kNameGridColumns ? kDown : kUp);
            while (gridColumn != k % kNameGridColumns) Press(kRight);
            Press(kOk);
        }
    }
};

TEST_F(NameEntry, TheCursorWrapsAlongRowsAndThroughTheOkRow) {
    Start();
    ASSERT_EQ(optState, kOptNameEntry);
    // The index is row * 11 + column, so row 3, column 1 gives 34. The OK row is the exception:
    // its index is 44 in whatever column, and the column is kept, so moving down from it returns
    // to column 1 of row 0.
    struct Step {
        uint8_t key;
        int column, row, index;
        bool sound;
    } steps[] = {
        {kLeft, 10, 0, 10, true}, {kRight, 0, 0, 0, true},   {kRight, 1, 0, 1, true}, {kUp, 1, 4, 44, true},
        {kLeft, 1, 4, 44, false}, {kRight, 1, 4, 44, false}, {kUp, 1, 3, 34, true},   {kDown, 1, 4, 44, true},
        {kDown, 1, 0, 1, true},   {kDown, 1, 1, 12, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "to " << s.column << ", " << s.row);
        Press(s.key);
        EXPECT_EQ(gridColumn, s.column);
        EXPECT_EQ(gridRow, s.row);
        EXPECT_EQ(gridIndex, s.index);
        EXPECT_EQ(sounds, s.sound ? std::set<int>{kSeCursor} : std::set<int>{});
    }
}

TEST_F(NameEntry, TheThirdLetterJumpsToOkAndMovingOffOkTakesItBack) {
    Start();
    Type("AB");
    EXPECT_EQ(Letters(), "AB ");
    EXPECT_EQ(letterCount, 2);
    // The third letter moves the cursor to OK without a key press, and only the decide sound is
    // heard.
    Type("C");
    EXPECT_EQ(sounds, (std::set<int>{kSeDecide}));
    EXPECT_EQ(letterCount, 3);
    EXPECT_EQ(gridIndex, kNameGlyphOk);
    // Leaving OK with a full name drops its third letter, so the grid again has a free place to
    // fill.
    Press(kUp);
    EXPECT_EQ(Letters(), "AB ");
    EXPECT_EQ(letterCount, 2);
    Press(kDown);
    EXPECT_EQ(gridIndex, kNameGlyphOk);
    EXPECT_EQ(letterCount, 2) << "a name of two stays two";

    // Cancel on OK deletes the last letter of the name and does not leave the entry.
    Press(kCancel);
    EXPECT_EQ(sounds, (std::set<int>{kSeCancel}));
    EXPECT_EQ(Letters(), "A  ");
    // The first press removes the A, the second finds the name empty. The sounds compared next are
    // those of the last press alone.
    Press(kCancel);
    Press(kCancel);
    EXPECT_EQ(sounds, (std::set<int>{32})) << "nothing left to delete";
    EXPECT_EQ(letterCount, 0);
}

TEST_F(NameEntry, OkStoresTheLettersAsTheyStandAndRefusedWordsAsAAA) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"", "   "}, {"Z9", "Z9 "}, {"ASS", "AAA"}, {"SEX", "AAA"}, {"A.!", "A.!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the default table, because the case before it has put its own row
        // there.
        SetSaveDefaults(&g_saveBlock);
        Start();
        // Three typed letters already put the cursor on OK, so the loop below then does nothing.
        // Shorter names are walked down to it.
        Type(c.typed);
        while (gridRow != kNameOkRow) Press(kDown);
        Press(kOk);
        EXPECT_EQ(sounds, (std::set<int>{18}));
        EXPECT_EQ(Stored(0), c.stored);
        EXPECT_EQ(optState, kOptResultPage);
    }
}

TEST_F(NameEntry, ThePageShowsTheRankTheLettersThePreviewAndTheGrid) {
    Start();
    EXPECT_EQ(Find("1ST").x, 120);
    EXPECT_EQ(Find("1ST").y, 156);
    // The stored value is score * 10 + continues: 1500 * 10 + 2 = 15002, shown with nine digits.
    const Text value = Find("000015002");
    EXPECT_EQ(value.x, 312);
    EXPECT_EQ(value.text, "000015002 PTS");
    // Find returns the first match in draw order, so this relies on the preview being queued
    // before the A of the grid.
    const Text preview = Find("A");
    EXPECT_EQ(preview.x, 192);
    EXPECT_EQ(preview.y, 156);
    EXPECT_TRUE(Highlighted(preview));
    struct Glyph {
        const char* text;
        int x, y;
    } grid[] = {{"K", 512, 216}, {"I", 436, 216}, {"M", 150, 256}, {"W", 110, 296},
                {"!", 356, 336}, {"%", 512, 336}, {"OK", 304, 394}};
    const auto texts = Texts();
    // Text and corner are compared in full, since Find would stop at the first text that merely
    // starts with the same character.
    for (const Glyph& g : grid) {
        SCOPED_TRACE(g.text);
        bool found = false;
        for (const Text& t : texts) found |= t.text == g.text && t.x == g.x && t.y == g.y;
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(Drawn(87, 87).size(), 2u) << "over the glyph and over the next place";
    const auto icon = Drawn(112, 121);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0]->slot, 114) << "PELLO";
    EXPECT_EQ(icon[0]->command.x, 264.0f);
    EXPECT_EQ(icon[0]->command.y, 168.0f);

    // X is at row 2, column 1, so one step right puts the cursor on Y. The third place starts 32
    // pixels after the first, at 224.
    Type("QX");
    Press(kRight);
    EXPECT_EQ(Find("QX").x, 192);
    EXPECT_EQ(Find("Y").x, 224) << "the glyph under the cursor, previewed in the third place";
    Press(kDown);
    Press(kDown);
    EXPECT_EQ(gridIndex, kNameGlyphOk);
    EXPECT_TRUE(Highlighted(Find("OK")));
    EXPECT_EQ(Drawn(87, 87).size(), 2u);
}

TEST_F(NameEntry, AChallengeResultShowsItsBubblesAndGrade) {
    g_stage.gameType = kGameChallenge;
    // A challenge score is 10000 less the bubble count, so fewer bubbles rank higher. The page
    // turns 9962 back into 038.
    g_shooter[0].score = 10000 - 38;
    g_shooter[0].continuesDigit = 0;
    Start();
    EXPECT_EQ(Find("038").text, "038 BIM   LV.A");
    // The row is already in the table after Start, before a name is confirmed. OK later only fills
    // in the letters.
    EXPECT_EQ(rankPos, 0);
    EXPECT_EQ(g_saveBlock.rankings[8][0].value, 99620) << "(10000 - 38) * 10";
}

TEST_F(NameEntry, FromTheEntryThroughTheTableToTheBlackScreen) {
    g_shooter[0].score = 1000;  // ties the default rows: above all of them
    Start();
    EXPECT_EQ(rankPos, 0);
    Type("JO");
    while (gridRow != kNameOkRow) Press(kDown);
    // Frame is called directly here because its result matters: 0 means the screen is still
    // running.
    EXPECT_EQ(Frame({kOk}), 0);
    ASSERT_EQ(optState, kOptResultPage);
    EXPECT_EQ(Stored(0), "JO ");
    // The new row takes the top place and pushes the default names down by one.
    const char* before[] = {"JO ", "QAX", "ZEB", "VUN", "KIP"};
    for (int row = 0; row < kRankingRowCount; ++row) EXPECT_EQ(Stored(row), before[row]) << row;
    EXPECT_EQ(g_saveBlock.rankings[0][0].value, 10002);
    EXPECT_EQ(g_saveBlock.rankings[0][0].character, 6);

    Frames(22);
    EXPECT_EQ(Find("1P PUZZLE   NORMAL").x, 120);
    EXPECT_EQ(Find("JO ").y, 192);
    int frames = 0, result = 0;
    Frame({kOk});
    EXPECT_EQ(optPhase, kOptPhaseFinished);
    // The limit of 60 keeps a fade that never ends from hanging the test. From here on nothing but
    // the fade may be drawn, so the table must not show again.
    while (!result && frames < 60) {
        result = Frame();
        ++frames;
        for (const DrawOrder& e : GrpDrawLog()) ASSERT_EQ(e.layer, kFadeLayer);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_fadeStatus, kFadeBlack);
    EXPECT_EQ(frames, 19);
}

TEST_F(NameEntry, AResultThatDoesNotRankShowsTheTableAndEndsByItself) {
    // 999 * 10 + 2 = 9992 falls just short of the table, whereas a score of 1000 gets in.
    g_shooter[0].score = 999;
    // The copy is taken before Start, since that is when a ranking result would be inserted.
    const SaveBlock before = g_saveBlock;
    Start();
    EXPECT_EQ(rankPos, kRankNotRanked);
    EXPECT_EQ(optState, kOptResultPage);
    EXPECT_EQ(optPage, kPageRanking);
    Frames(20);
    EXPECT_EQ(Find("QAX").x, 188);
    // Start ran one frame, so 1 + 20 + 279 makes 300. The page is still open after frame 301 and
    // finishes on frame 302 without a key.
    Frames(279);
    EXPECT_NE(optPhase, kOptPhaseFinished);
    Frame();
    EXPECT_NE(optPhase, kOptPhaseFinished) << "301 frames";
    Frame();
    EXPECT_EQ(optPhase, kOptPhaseFinished);
    EXPECT_EQ(std::memcmp(before.rankings, g_saveBlock.rankings, sizeof before.rankings), 0);
}

}  // namespace
