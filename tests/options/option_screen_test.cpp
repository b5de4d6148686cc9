// The option screen run by scripted keys: its opening, main menu and closing, the game settings,
// the score rankings, the battle results, and what it draws from the save block.
#include <gtest/gtest.h>

#include "options/OptionKit.h"
#include "src/screens/DescriptionTicker.h"

namespace {

using namespace optiontest;

using OptionScreen = optiontest::OptionScreenTest;

// Builds a set, so the comparison with the sounds of a step ignores their order and a sound
// repeated within it.
std::set<int> Sounds(std::initializer_list<int> ids) {
    return ids;
}

// Measures with the game's own font metrics, so expected positions of centred or adjoining text
// follow the font instead of fixed numbers.
int Width(const char* text) {
    return PropStringWidth(text, PropFontMetrics, kPropFontFirstChar);
}

// The 97 frames are counted as 1, then 95 that must still be opening, then the one that hands over
// to the main menu.
TEST_F(OptionScreen, OpensOverNinetySevenFramesAndClosesOnTheBlackFrameOfItsFade) {
    OpenOptionScreen();
    EXPECT_EQ(optFrameShown, 0);
    Frame();
    EXPECT_EQ(optPhase, kOptPhaseOpen);
    EXPECT_EQ(optPage, kPageMainMenu);
    EXPECT_EQ(optFrameShown, 1);
    EXPECT_EQ(Find("GAME").x, 640) << "the menu waits off the screen until frame 80";
    Frames(95);
    EXPECT_EQ(optState, kOptOpening);
    Frame();
    EXPECT_EQ(optState, kOptMainMenu);
    const Text game = Find("GAME");
    EXPECT_EQ(game.x, 360);
    EXPECT_EQ(game.y, 152);

    Frame({kCancel});
    EXPECT_EQ(sounds, Sounds({kSeCancel}));
    EXPECT_EQ(optPhase, kOptPhaseLeaving);
    int frames = 0;
    int result = 0;
    // Sampled before each call, so after the loop it tells what the fade had reached at the end of
    // the call before the one that returned 1. The limit of 100 frames turns a screen that never
    // ends into a failure instead of a hang.
    bool wasBlack = false;
    while (!result && frames < 100) {
        wasBlack = g_fadeStatus == kFadeBlack;
        result = Frame();
        ++frames;
    }
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(wasBlack) << "it finished on the black frame and returns on the next";
    for (const DrawOrder& e : GrpDrawLog()) EXPECT_EQ(e.layer, kFadeLayer) << "the last call draws nothing";
    EXPECT_EQ(frames, 21) << "the fade start, 19 fade updates to black, the return";
    // A further call after the end must keep answering 1 rather than start the screen again.
    EXPECT_EQ(RunOptionScreen(kOptionScreen, 0), 1);
}

TEST_F(OptionScreen, TheMainMenuSlidesTheSelectedItemAndStopsAtItsEnds) {
    OpenToMainMenu();
    Press(kUp);
    EXPECT_TRUE(sounds.empty()) << "up on the first item";
    EXPECT_EQ(optMainCursor, 0);
    // Twelve frames are enough for the slide from x 360 to x 80 to finish, so the positions below
    // are those at rest.
    Frames(12);
    Text game = Find("GAME");
    EXPECT_EQ(game.x, 80);
    EXPECT_TRUE(Highlighted(game));
    Text setting = Find("SETTING");
    // SETTING is a text of its own, placed 8 pixels after the end of GAME, so both halves of the
    // item must move and light up together.
    EXPECT_EQ(setting.x, 80 + Width("GAME") + 8);
    EXPECT_TRUE(Highlighted(setting));
    EXPECT_FALSE(Highlighted(Find("SCORE")));
    EXPECT_EQ(Find("SCORE").x, 360);

    for (int item = 1; item < kMainMenuItems; ++item) {
        Press(kDown);
        EXPECT_EQ(sounds, Sounds({kSeCursor}));
        EXPECT_EQ(optMainCursor, item);
    }
    Press(kDown);
    EXPECT_TRUE(sounds.empty()) << "down on EXIT";
    Frames(12);
    const Text exit = Find("EXIT");
    EXPECT_EQ(exit.x, 292);
    EXPECT_EQ(exit.y, 392);
    EXPECT_TRUE(Highlighted(exit));
    EXPECT_EQ(Find("GAME").x, 360) << "back at rest once it lost the cursor";

    Frame({kOk});
    EXPECT_EQ(sounds, Sounds({kSeDecide}));
    EXPECT_EQ(optPhase, kOptPhaseLeaving) << "EXIT closes the screen like cancel";
}

TEST_F(OptionScreen, TheMainMenuDescribesTheSelectedItemButNotExit) {
    OpenToMainMenu();
    // Counts the plates drawn in the last frame; the plate is there only while a description is
    // shown.
    auto plates = [] { return Drawn(kTickerPlateSlot, kTickerPlateSlot).size(); };
    Frames(70);
    EXPECT_EQ(plates(), 1u);
    ASSERT_FALSE(Drawn(59, 60).empty()) << "the first item's description";
    // Four steps down from the first item reach EXIT. The 70 frames that follow match the wait
    // above, so a missing plate is not just one that has yet to appear.
    for (int i = 0; i < 4; ++i) Press(kDown);
    Frames(70);
    EXPECT_EQ(plates(), 0u);
}

TEST_F(OptionScreen, GameSettingCancelKeepsTheSettingsAndOnlyExitStoresThem) {
    OpenPage(0);
    EXPECT_EQ(optPage, kPageGameSetting);
    Text label = Find("MATCH POINT");
    EXPECT_EQ(label.x, 136);
    EXPECT_EQ(label.y, 160);
    EXPECT_TRUE(Highlighted(label));
    // The save block holds the position in the list of choices, not the number shown: 0 shows 1, 2
    // shows 3, and two steps right of that shows 7.
    Text value = Find("3");
    EXPECT_EQ(value.x, 360) << "stored 2 shows as 3";
    EXPECT_EQ(Find("ON").x, 360);

    Press(kRight);
    EXPECT_EQ(sounds, Sounds({kSeCursor}));
    Press(kRight);
    EXPECT_EQ(Find("7").y, 160);
    Press(kRight);
    EXPECT_TRUE(sounds.empty()) << "7 is the last";
    Press(kDown);
    Press(kLeft);
    EXPECT_EQ(Find("OFF").y, 224);
    Press(kLeft);
    EXPECT_TRUE(sounds.empty()) << "OFF is the first";

    Press(kCancel);
    EXPECT_EQ(sounds, Sounds({kSeCancel}));
    Frames(11);
    EXPECT_EQ(optState, kOptMainMenu);
    // The page edits copies: 7 and OFF were on the screen, yet after cancel the block still holds
    // 2 and 1.
    EXPECT_EQ(g_saveBlock.matchPoint, 2);
    EXPECT_EQ(g_saveBlock.guideLine, 1);

    Press(kOk);
    // The page takes input once its counter stands at 11. The loop waits for that, but for 20
    // frames at most.
    for (int i = 0; i < 20 && optCounter != 11; ++i) Frame();
    EXPECT_EQ(Find("3").x, 360) << "the page starts from the save block again";
    Press(kRight);
    Press(kDown);
    Press(kLeft);
    Press(kDown);
    // One press more than needed: the cursor must stay on EXIT, row 2, and not wrap to the top.
    Press(kDown);
    EXPECT_EQ(optCursor, 2);
    EXPECT_TRUE(Highlighted(Find("EXIT")));
    Press(kOk);
    EXPECT_EQ(sounds, Sounds({kSeDecide}));
    // Checked straight after the press, before the page has closed: position 3 is one step right
    // of the stored 2, and 0 is OFF.
    EXPECT_EQ(g_saveBlock.matchPoint, 3);
    EXPECT_EQ(g_saveBlock.guideLine, 0);
}

TEST_F(OptionScreen, ScoreRankingListsTheTablesAndShowsOneUntilCancel) {
    OpenPage(1);
    EXPECT_TRUE(Highlighted(Find("1P PUZZLE")));
    EXPECT_FALSE(Highlighted(Find("CPU BATTLE")));
    // The cursor counts tables and not headings: 0 to 8 are the nine tables and 9 is EXIT.
    // CHALLENGE is number 4 and belongs to the 1P PUZZLE heading, which therefore stays lit.
    for (int i = 0; i < 4; ++i) Press(kDown);
    Text challenge = Find("CHALLENGE");
    EXPECT_EQ(challenge.x, 300);
    EXPECT_EQ(challenge.y, 252);
    EXPECT_TRUE(Highlighted(challenge));
    EXPECT_TRUE(Highlighted(Find("1P PUZZLE")));

    Press(kOk);
    EXPECT_EQ(sounds, Sounds({kSeDecide}));
    ASSERT_EQ(optTableShown, 1);
    // The title has the same text as the list item at 300, 252, so its position is what proves
    // that the table is open.
    const Text title = Find("CHALLENGE");
    EXPECT_EQ(title.x, 120);
    EXPECT_EQ(title.y, 144);
    // Rows are 40 pixels apart: 192 + 4 * 40 = 352 for the fifth.
    EXPECT_EQ(Find("1ST").y, 192);
    EXPECT_EQ(Find("5TH").y, 352);
    Text qax = Find("QAX");
    EXPECT_EQ(qax.x, 188);
    Text value = Find("200 BIM   LV.E");
    EXPECT_EQ(value.x, 320);
    EXPECT_EQ(value.y, 192);
    const auto icons = Drawn(112, 121);
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_EQ(icons[0]->slot, 113) << "row 0 is character 2";
    EXPECT_EQ(icons[0]->command.x, 264.0f);
    EXPECT_EQ(icons[0]->command.y, 204.0f);
    EXPECT_TRUE(Highlighted(Find("GO BACK")));

    Press(kOk);
    EXPECT_TRUE(sounds.empty()) << "only cancel acts on a table";
    EXPECT_EQ(optTableShown, 1);
    Press(kCancel);
    EXPECT_EQ(sounds, Sounds({kSeCancel}));
    EXPECT_EQ(optTableShown, 0);
    EXPECT_EQ(optState, kOptScoreRanking);

    // The list keeps its cursor on CHALLENGE while the table is open, so four steps up reach table
    // 0.
    for (int i = 0; i < 4; ++i) Press(kUp);
    Press(kOk);
    EXPECT_EQ(Find("000010000 PTS").x, 320) << "score 1000 without a continue";
    Press(kCancel);
    // Twelve presses are three more than the nine needed, so the cursor must also hold at EXIT.
    for (int i = 0; i < 12; ++i) Press(kDown);
    EXPECT_EQ(optCursor, 9);
    EXPECT_TRUE(Highlighted(Find("EXIT")));
    Press(kOk);
    EXPECT_EQ(sounds, Sounds({kSeDecide}));
    Frames(10);
    EXPECT_EQ(optState, kOptMainMenu);
}

TEST_F(OptionScreen, StoredNamesAndCharactersOutsideTheirRangesDrawSafely) {
    RankingEntry& row = g_saveBlock.rankings[0][0];
    row.name[0] = 0x00;  // would end the text early
    // None of the three bytes may reach the text as it is; each is drawn as a space, which keeps
    // the name three characters wide.
    row.name[1] = 0xFF;
    row.name[2] = 0x1F;
    row.character = 200;
    g_saveBlock.rankings[0][1].character = 10;
    g_saveBlock.matchPoint = 0;
    // Guide line has only 0 and 1; 9 must show as ON.
    g_saveBlock.guideLine = 9;
    OpenPage(1);
    Press(kOk);
    ASSERT_EQ(optTableShown, 1);
    const Text blank = Find("   ");
    EXPECT_EQ(blank.x, 188);
    EXPECT_EQ(blank.y, 192);
    EXPECT_EQ(Drawn(112, 121).size(), 3u) << "no icon for characters 200 and 10";
    // A character number used unchecked would lead to a texture slot past the end, so each order
    // drawn is held to the slot count.
    for (const DrawOrder& e : GrpDrawLog()) EXPECT_LT(e.slot, GRP_TEXTURE_SLOT_COUNT);

    Press(kCancel);
    for (int i = 0; i < 10; ++i) Press(kDown);
    Press(kOk);
    Frames(22);
    ASSERT_EQ(optState, kOptMainMenu);
    // The main cursor is still on the score ranking, so one step up selects the game settings.
    Press(kUp);
    Press(kOk);
    for (int i = 0; i < 20 && optCounter != 11; ++i) Frame();
    EXPECT_EQ(Find("1").x, 360) << "a stored match point of 0 shows the lowest";
    EXPECT_EQ(Find("ON").x, 360);
}

TEST_F(OptionScreen, BattleResultShowsSixRecordsScrollsToTheLastAndClearsThemAll) {
    // Rows 0 to 9 are characters and 10 to 12 are courses. Here row 0 reads 3 wins and 1 loss as
    // player 1, 75%, and 1 win and 2 losses as player 2, 33%.
    g_saveBlock.battleRecords[0] = {3, 1, 1, 2};  // DUV
    g_saveBlock.battleRecords[9] = {2, 0, 0, 0};  // ROLPH
    g_saveBlock.battleRecords[12] = {7, 7, 7, 7};
    OpenPage(2);
    // The total is 3 + 2 from the two characters; the 7 wins of row 12 are left out, as they would
    // count games twice.
    EXPECT_EQ(Find("1P WIN 005").x, 72);
    EXPECT_EQ(Find("2P WIN 001").x, 408);
    const Text duv = Find("003 001 075%");
    EXPECT_EQ(duv.x, 32);
    EXPECT_EQ(duv.y, 176);
    EXPECT_EQ(Find("001 002 033%").x, 416);
    EXPECT_EQ(Find("DUV").x, 320 - Width("DUV") / 2);
    EXPECT_EQ(Find("SNOOK").y, 208);
    EXPECT_EQ(Find("ROLPH").text, "") << "row 9 is below the six shown";
    EXPECT_TRUE(Highlighted(Find("EXIT")));

    // Thirteen rows with six in view leave 13 - 6 = 7 steps. ROLPH, row 9, then stands at 9 - 7 =
    // 2, the third line.
    for (int i = 0; i < 7; ++i) {
        Press(kDown);
        EXPECT_EQ(sounds, Sounds({kSeCursor}));
    }
    Press(kDown);
    EXPECT_TRUE(sounds.empty()) << "scrolled to the end";
    EXPECT_EQ(Find("DUV").text, "");
    EXPECT_EQ(Find("002 000 100%").y, 176 + 2 * 32) << "ROLPH, third of the six";
    // The last row's label takes two lines, CHAIN level with its numbers and REACTION 24 pixels
    // below.
    EXPECT_EQ(Find("CHAIN").y, 336);
    EXPECT_EQ(Find("REACTION").y, 360);
    EXPECT_EQ(Find("007 007 050%").y, 336);

    Press(kLeft);
    EXPECT_TRUE(sounds.empty()) << "EXIT already";
    Press(kRight);
    EXPECT_EQ(sounds, Sounds({kSeCursor}));
    EXPECT_TRUE(Highlighted(Find("RESULT CLEAR")));
    Press(kOk);
    EXPECT_EQ(sounds, Sounds({kSeDecide}));
    for (const BattleRecord& r : g_saveBlock.battleRecords) {
        // The counts are unsigned, so the sum is 0 only if all four are.
        EXPECT_EQ(r.firstWins + r.secondWins + r.firstLosses + r.secondLosses, 0);
    }
    EXPECT_EQ(optState, kOptBattleResult);
    EXPECT_EQ(optCounter, 11) << "the page stays";
    // A row without games shows 0% instead of dividing by zero.
    EXPECT_EQ(Find("000 000 000%").x, 32);
    // The cursor is still on RESULT CLEAR, so it has to go back to EXIT before OK can leave the
    // page.
    Press(kLeft);
    Press(kOk);
    Frames(12);
    EXPECT_EQ(optState, kOptMainMenu);
}

}  // namespace
