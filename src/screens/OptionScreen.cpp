/*
 * Steps and draws a menu screen one frame per call. RunOptionScreen moves the state in optState on
 * by a frame, then draws what optPage names, so a page chosen by input is drawn in that same
 * frame. The timed states count in optCounter: a page recognises its first frame by 0, takes input
 * at one held value and derives its slide from the count. Pages share one cursor and one set of
 * values, and optPhase carries the progress to the finish that ends the run. An init call has to
 * come before the first frame.
 */
#include "src/screens/OptionScreen.h"

#include <algorithm>
#include <cstdio>

#include "src/base/Fonts.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/ScreenFade.h"
#include "src/base/SixPiecePicture.h"
#include "src/base/SoundFrontEnd.h"
#include "src/screens/DescriptionTicker.h"
#include "src/screens/OptionPages.h"
#include "src/screens/Rankings.h"
#include "src/screens/TitleSetSlots.h"

int16_t optState = kOptOpening;
int16_t optPage = kPageNone;
// Steps do their one-time work on set values of this, so whatever opens a page also puts it to 0.
// A page's wait holds it still until input moves it on.
int optCounter = 0;
int optCursor = 0;
int optMainCursor = 0;
// Each page gives the entries its own meaning: game setting uses 0 and 1, the sound page 1 to 7.
int optValues[kOptValueCount];
int optLimits[kOptValueCount];
int16_t optPhase = kOptPhaseStarting;
int optFrameShown = 0;
int optTableShown = 0;
int bgmTestState = 0;
int bgmTestLast = 0;

namespace {

// --- the frame's animation --------------------------------------------------------------------

constexpr int kFrameIn = 16;  // the frame pieces' slide: 0 off the screen, 16 in place
// The main menu and the sliding pages leave this alone, so the frame stays where the opening put
// it until StepLeaving.
int optFrameSlide = 0;
int optStripeX = 0;  // 0..639
int optStripeY = 0;  // 0..31
int optSpinAngle = 0;
// The main menu items' left edges; EXIT (item 4) moves only with the opening and closing.
int optItemX[kMainMenuItems];

constexpr int kItemRestX = 360;
constexpr int kItemSelectedX = 80;
constexpr int kItemStep = 24;
constexpr int kScreenWidth = 640;
constexpr int kItemOffX = kScreenWidth;
// Has to equal kOpeningSlide + kFrameIn (80 + 16). StepOpening stops counting there, and an
// earlier end would leave the frame short of its place.
constexpr int kOpeningFrames = 96;  // the opening's last counter
constexpr int kOpeningSlide = 80;   // the menu and frame slide in from this counter
// By then the items have had 40 steps of 24 pixels. Even the selected one, starting from 80, is
// past 640 after 24 of them.
constexpr int kLeavingHidden = 39;  // the closing hides everything on this counter
// With a full turn of 0x100000 units this is about 4 degrees, or some 90 frames a turn.
constexpr int kSpinStep = 11650;    // the small sprite's turn a frame, 20-bit units
constexpr int kStripeRows = 17;
constexpr int kBattleRecordRows = 6;  // visible of the 13
// 13 records less 6 visible rows gives 7, the highest scroll whose last visible row, 7 + 5 = 12,
// is still a record.
constexpr int kBattleScrollMax = kBattleRecordCount - kBattleRecordRows;
// EXIT follows the nine tables in the list, so a cursor below this value is a table's index.
constexpr int kRankingExit = 9;

enum : int {
    kSlotStripes = 88,  // 256 + 256 + 128 columns of a 32-pixel row
    kSlotOverlay = 91,  // six-piece picture
    kSlotFrameTop = 97,
    kSlotFrameRight = 100,
    kSlotFrameCorner = 103,
    kSlotBubble = 105,
    kSlotSpinner = 106,
    kSlotTitleFont = 22,
    kSlotEmblem = 24,
};

// Indexed by character number. The slots are not in order, so an icon's slot cannot be computed
// from the number.
const int kCharacterIconSlots[kCharacterRecordCount] = {121, 117, 113, 112, 115, 116, 114, 118, 119, 120};

struct PageTitle {
    int16_t page;
    int16_t x;
    const char* text;
};
// DrawOptionFrame looks the title up by optPage; a page without an entry, such as kPageNone, gets
// none.
const PageTitle kPageTitles[] = {
    {kPageMainMenu, 230, "OPTION"},
    {kPageGameSetting, 142, "GAME SETTING"},
    {kPageScoreRanking, 134, "SCORE RANKING"},
    {kPageBattleResult, 124, "BATTLE RESULT"},
    {kPageSoundSetting, 132, "SOUND SETTING"},
    {kPageNameEntry, 160, "NAME ENTRY"},
    {kPageRanking, 134, "SCORE RANKING"},
};
constexpr int kPageTitleY = 64;

// cx and cy are the piece's centre, and the piece is cut from the top left corner of its picture:
// 256 wide at 128 covers 0 to 256.
void DrawPiece(int slot, int cx, int cy, int width, int height, int layer) {
    const KezRect source{0, 0, width, height};
    GrpDrawSprite(cx, cy, TitleSetSlot(slot), &source, layer);
}

// Two sets of stripe rows drifting down, one to the right and one, fainter, to the left.
void DrawStripes() {
    // The three pieces add up to 640, one full screen width, which is also where optStripeX wraps.
    static const int kWidths[3] = {256, 256, 128};
    for (int set = 0; set < 2; ++set) {
        // The second value falls as the first rises, which turns the direction round. At
        // optStripeX 0 it is 640: the first copy is then wholly off the screen and the second, at
        // 0, fills it.
        int shift = set == 0 ? optStripeX : kScreenWidth - optStripeX;
        for (int row = 0; row < kStripeRows; ++row) {
            // Row 0 starts a whole row above the screen, its centre running from -16 to 15, so the
            // top stays covered while the rows move down. When optStripeY wraps, each row takes
            // over the place of the one below, and as the rows look alike nothing jumps.
            float cy = static_cast<float>(row * 32 + optStripeY - 32 + 16);
            // Two copies a screen width apart close the gap the shift opens. With shift 100 the
            // first copy covers the screen from 100 on, and the last piece of the second, from -28
            // to 100, covers the rest.
            for (int copy = 0; copy < 2; ++copy)
                for (int piece = 0, left = shift - copy * kScreenWidth; piece < 3; left += kWidths[piece++]) {
                    // Skips pieces wholly outside the screen. The continue still runs the loop's
                    // step, which adds the width of the piece just handled and then goes on to the
                    // next.
                    if (left >= kScreenWidth || left + kWidths[piece] <= 0) continue;
                    const KezRect source{0, 0, kWidths[piece], 32};
                    GrpDrawSpriteAlpha(set == 0 ? 128 : 64, TitleSetSlot(kSlotStripes + piece),
                                       static_cast<float>(left) + static_cast<float>(kWidths[piece]) * 0.5f,
                                       cy, &source, 0);
                }
        }
    }
}

void DrawOptionFrame() {
    DrawStripes();
    DrawBackgroundAlpha(TitleSetSlot(kSlotOverlay), 64, 1);

    // 0 with the frame in place, 16 with it away. The offsets below are multiples of it, large
    // enough to clear the screen: at 16 the top row is centred at 24 - 64 = -40 and, being 48
    // high, ends at -16.
    const int out = kFrameIn - optFrameSlide;
    const int topY = 24 - out * 4;
    DrawPiece(kSlotFrameTop, 128, topY, 256, 48, 2);
    DrawPiece(kSlotFrameTop + 1, 384, topY, 256, 48, 2);
    DrawPiece(kSlotFrameTop + 2, 576, topY, 128, 48, 2);
    const int rightX = 628 + out * 5;
    // Three pieces of 144 fill the side from the lower edge of the top row, 48, down to 480.
    for (int i = 0; i < 3; ++i) DrawPiece(kSlotFrameRight + i, rightX, 120 + 144 * i, 24, 144, 2);
    DrawPiece(kSlotFrameCorner, 576 + out * 8, 32 - out * 4, 128, 64, 2);
    DrawPiece(kSlotFrameCorner + 1, 576 + out * 8, 448 + out * 4, 128, 64, 2);

    for (const PageTitle& t : kPageTitles)
        if (t.page == optPage)
            DrawFontString(t.x, kPageTitleY - out * 8, 128, t.text, TitleSetSlot(kSlotTitleFont), 3);

    const KezRect bubble{0, 0, 96, 96};
    GrpDrawSprite(560, 60 - out * 8, TitleSetSlot(kSlotBubble), &bubble, 16);
    const KezRect spinner{0, 0, 32, 32};
    GrpDrawSpriteRot(408, 24 - out * 8, GrpAngleToRadians(optSpinAngle), TitleSetSlot(kSlotSpinner), &spinner,
                     16);
    // DrawOptionGlyph64 adds 320 and 236 again, so the emblem is centred on the bubble's resting
    // place, (560, 60). It does not slide but fades: a slide of 8 gives alpha 64, 16 gives 128.
    DrawOptionGlyph64(560 - 320, 60 - 236, 23, optFrameSlide * 128 / kFrameIn);

    // The animation advances in drawing, not in the step, so it stands still while the frame is
    // hidden. Each value wraps at the period of its pattern, which keeps the motion even.
    optStripeX = (optStripeX + 1) % kScreenWidth;
    optStripeY = (optStripeY + 1) % 32;
    optSpinAngle = (optSpinAngle + kSpinStep) & 0xFFFFF;
}

// --- main menu ----------------------------------------------------------------------------------

const char* const kMainItemWords[4][2] = {
    {"GAME", "SETTING"}, {"SCORE", "RANKING"}, {"BATTLE", "RESULT"}, {"SOUND", "SETTING"}};
const int kMainItemY[4] = {152, 184, 216, 248};
constexpr int kTickerMainMenu = 8;  // + item; EXIT's number has no description

void MoveMainMenuItems() {
    for (int i = 0; i < 4; ++i) {
        int target = i == optMainCursor ? kItemSelectedX : kItemRestX;
        int& x = optItemX[i];
        // min and max stop the item at its target instead of letting it swing past. From 360 to 80
        // eleven steps reach 96 and the twelfth is cut short at 80; once there, the second branch
        // gives the target again.
        x = x < target ? std::min(target, x + kItemStep) : std::max(target, x - kItemStep);
    }
    optItemX[4] = kItemRestX;
}

void DrawMainMenu() {
    for (int i = 0; i < 4; ++i) {
        bool selected = i == optMainCursor;
        int x = optItemX[i];
        DrawOptionText(x, kMainItemY[i], kMainItemWords[i][0], selected);
        DrawOptionText(x + OptionTextWidth(kMainItemWords[i][0]) + 8, kMainItemY[i], kMainItemWords[i][1],
                       selected);
    }
    // The stored edge serves as an offset from its rest value: at 360 EXIT stands at 292, the same
    // x as on the game setting page.
    DrawOptionText(292 + optItemX[4] - kItemRestX, 392, "EXIT", optMainCursor == 4);
    // The opening and the closing draw this menu too; the test keeps the description away while
    // the items come and go.
    if (optState == kOptMainMenu)
        DrawDescriptionTicker(kTickerMainMenu + optMainCursor, kOptionTickerX, kOptionTickerY,
                              kOptionTickerLayer, 128);
}

void StepOpening() {
    // Makes the frame and the menu drawable from the first frame on, though the slide stays at 0
    // until counter 80.
    if (optCounter == 0) {
        optPhase = kOptPhaseOpen;
        optFrameShown = 1;
        optPage = kPageMainMenu;
    }
    optFrameSlide = std::clamp(optCounter - kOpeningSlide, 0, kFrameIn);
    // The items travel with the frame: at counter 88 the slide is 8 and they stand at 640 - 280 *
    // 8 / 16 = 500. Multiplying before dividing keeps the small steps from being lost.
    for (int& x : optItemX) x = kItemOffX - (kItemOffX - kItemRestX) * optFrameSlide / kFrameIn;
    if (optCounter == kOpeningFrames) {
        optState = kOptMainMenu;
        optCounter = 0;
        return;
    }
    ++optCounter;
}

// Counter 0 makes the page run its set-up on the next step. optMainCursor is left as it is, so the
// menu later comes back with the same item selected.
void OpenPage(int16_t state, int16_t page) {
    optState = state;
    optPage = page;
    optCounter = 0;
}

// The items move before the input is read, so a new selection starts to slide on the next frame.
// Decide goes before cancel and cancel before the cursor, as each returns.
void StepMainMenu() {
    MoveMainMenuItems();
    const MenuInput in = ReadMenuInput();
    if (in.decide) {
        RequestSE(kSeDecide);
        switch (optMainCursor) {
            case 0:
                OpenPage(kOptGameSetting, kPageGameSetting);
                break;
            case 1:
                OpenPage(kOptScoreRanking, kPageScoreRanking);
                break;
            case 2:
                OpenPage(kOptBattleResult, kPageBattleResult);
                break;
            case 3:
                OpenPage(kOptSoundSetting, kPageSoundSetting);
                break;
            default:
                // This only asks for the closing. The next step starts the fade and passes on to
                // kOptLeaving with the counter at 0.
                optState = kOptClose;
                optPhase = kOptPhaseLeaving;
                break;
        }
        return;
    }
    if (in.cancel) {
        RequestSE(kSeCancel);
        optState = kOptClose;
        optPhase = kOptPhaseLeaving;
        return;
    }
    if (StepWithin(optMainCursor, in.up, in.down, 0, kMainMenuItems - 1)) RequestSE(kSeCursor);
}

// The frame goes back out in 16 frames while the items run on to the right. Once hidden, the
// screen has nothing left to do but wait for the fade.
void StepLeaving() {
    optFrameSlide = std::max(0, kFrameIn - optCounter);
    for (int& x : optItemX) x += kItemStep;
    if (optCounter == kLeavingHidden) {
        optPhase = kOptPhaseHidden;
        optFrameShown = 0;
        optPage = kPageNone;
    }
    // Comes after the hiding, so that when both fall on one frame the finished phase is the one
    // that remains.
    if (g_fadeStatus == kFadeBlack) optPhase = kOptPhaseFinished;
    ++optCounter;
}

// A page that slides in over counters 1-10, waits on counter 11 (where its input may send it on
// to counter 20), slides out and gives the main menu back on counter 30.
void StepSlidingPage(void (*start)(), void (*wait)()) {
    // The branch does not return: the set-up frame is counted as well, and so start runs once per
    // visit.
    if (optCounter == 0) {
        start();
        ResetDescriptionTicker();
    }
    // Returning without counting holds the page here for as long as wait leaves optCounter alone.
    if (optCounter == kPageWait) {
        wait();
        return;
    }
    // Returns before the increment, so the main menu keeps the counter of 0 that ReturnToMainMenu
    // sets.
    if (optCounter == kPageBack) {
        ReturnToMainMenu();
        return;
    }
    ++optCounter;
}

// Cancel on a page: it slides out, nothing kept that its EXIT would keep.
bool LeaveOnCancel(const MenuInput& in) {
    if (!in.cancel) return false;
    RequestSE(kSeCancel);
    // From here StepSlidingPage counts on to kPageBack by itself. The true result tells the caller
    // to drop the rest of this frame's input.
    optCounter = kPageOut;
    return true;
}

// --- game setting -------------------------------------------------------------------------------

enum { kSetMatchPoint = 0, kSetGuideLine = 1, kSetExit = 2 };
const char* const kMatchPointTexts[4] = {"1", "3", "5", "7"};
const char* const kGuideLineTexts[2] = {"OFF", "ON"};
constexpr int kTickerGameSetting = 15;  // + cursor 0 or 1

// Changes stay in optValues and reach the save block only through EXIT, so cancel has nothing to
// restore. Decide on another item is passed over, and the other input still counts.
void WaitGameSetting() {
    const MenuInput in = ReadMenuInput();
    if (in.decide && optCursor == kSetExit) {
        g_saveBlock.guideLine = static_cast<uint8_t>(optValues[kSetGuideLine]);
        // Stored from 1 but indexed from 0: the choice shown as 5 has index 2 and is stored as 3.
        g_saveBlock.matchPoint = static_cast<uint8_t>(optValues[kSetMatchPoint] + 1);
        RequestSE(kSeDecide);
        optCounter = kPageOut;
        return;
    }
    if (LeaveOnCancel(in)) return;
    if (StepWithin(optCursor, in.up, in.down, 0, kSetExit)) RequestSE(kSeCursor);
    // Works on the cursor as just moved, so down and right on the same frame change the item
    // arrived at. The limits are exclusive, hence the - 1.
    if (optCursor != kSetExit &&
        StepWithin(optValues[optCursor], in.left, in.right, 0, optLimits[optCursor] - 1))
        RequestSE(kSeCursor);
}

void StartGameSetting() {
    optCursor = 0;
    // Clamped, because the values index the texts shown.
    optValues[kSetMatchPoint] = std::clamp(g_saveBlock.matchPoint - 1, 0, 3);
    optLimits[kSetMatchPoint] = 4;
    optValues[kSetGuideLine] = std::clamp(static_cast<int>(g_saveBlock.guideLine), 0, 1);
    optLimits[kSetGuideLine] = 2;
}

void DrawGameSetting() {
    // PageSlideX wants the last counter of the slide in, which is one before the wait.
    const int dx = PageSlideX(optCounter, kPageWait - 1, kPageOut);
    DrawOptionText(136 + dx, 160, "MATCH POINT", optCursor == kSetMatchPoint);
    DrawOptionText(360 + dx, 160, kMatchPointTexts[optValues[kSetMatchPoint]], optCursor == kSetMatchPoint);
    DrawOptionText(136 + dx, 224, "GUIDE LINE", optCursor == kSetGuideLine);
    DrawOptionText(360 + dx, 224, kGuideLineTexts[optValues[kSetGuideLine]], optCursor == kSetGuideLine);
    DrawOptionText(292 + dx, 392, "EXIT", optCursor == kSetExit);
    // The description has a fixed place and does not follow dx, so it is shown only while the page
    // rests.
    if (optCounter == kPageWait)
        DrawDescriptionTicker(optCursor < kSetExit ? kTickerGameSetting + optCursor : kTickerNone,
                              kOptionTickerX, kOptionTickerY, kOptionTickerLayer, 128);
}

// --- score ranking ------------------------------------------------------------------------------

struct RankingListItem {
    int16_t x, y;
    const char* text;
};
// The order gives the cursor its meaning: entry k opens table number k + 1, and the last entry is
// EXIT. Moving an entry means moving its table too.
const RankingListItem kRankingList[kRankingIndexCount + 1] = {
    {300, 118, "NORMAL"},         {300, 150, "CLASSIC"},
    {300, 182, "NORMAL ANOTHER"}, {300, 214, "CLASSIC ANOTHER"},
    {300, 252, "CHALLENGE"},      {300, 284, "NORMAL"},
    {300, 316, "EXPERT"},         {300, 348, "NORMAL ANOTHER"},
    {300, 380, "EXPERT ANOTHER"}, {292, 416, "EXIT"},
};

void WaitScoreRanking() {
    const MenuInput in = ReadMenuInput();
    // A table takes its own input: cancel leads back to the list, not to the main menu. The return
    // also keeps the cursor, which picks the table being drawn, from moving underneath it.
    if (optTableShown) {
        if (in.cancel) {
            RequestSE(kSeCancel);
            optTableShown = 0;
        }
        return;
    }
    if (in.decide) {
        RequestSE(kSeDecide);
        if (optCursor == kRankingExit)
            optCounter = kPageOut;
        else
            optTableShown = 1;
        return;
    }
    if (LeaveOnCancel(in)) return;
    if (StepWithin(optCursor, in.up, in.down, 0, kRankingExit)) RequestSE(kSeCursor);
}

// On the battle result the flag's 0 stands for EXIT, so a decide straight after arriving leaves
// the page and clears nothing.
void StartListPage() {
    optCursor = 0;
    optTableShown = 0;
}

void DrawScoreRanking() {
    const int dx = PageSlideX(optCounter, kPageWait - 1, kPageOut);
    if (optTableShown) {
        // The table stands still on this page, but DrawRankingRows reads an offset for every row,
        // so it gets zeros.
        static const int kNoLift[kRankingRowCount] = {};
        DrawRankingTitle(optCursor, 120 + dx, 144);
        DrawRankingRows(GetRankingTable(optCursor + 1), optCursor == kRankingChallengeIndex, dx, kNoLift);
        DrawOptionText(268 + dx, 400, "GO BACK", true);
        return;
    }
    DrawOptionText(124 + dx, 118, "1P PUZZLE", optCursor <= kRankingChallengeIndex);
    DrawOptionText(124 + dx, 284, "CPU BATTLE",
                   optCursor > kRankingChallengeIndex && optCursor < kRankingExit);
    for (int k = 0; k <= kRankingExit; ++k)
        DrawOptionText(kRankingList[k].x + dx, kRankingList[k].y, kRankingList[k].text, optCursor == k);
}

// --- battle result ------------------------------------------------------------------------------

const char* const kBattleRowLabels[kBattleRecordCount] = {"DUV",    "SNOOK",  "PELLO",    "GLOMPER", "DAME Q",
                                                          "OKKU",   "ZEEP",   "NIB&ZOFF", "TIBBOLO", "ROLPH",
                                                          "NORMAL", "EXPERT", "CHAIN"};

// Whole percent, rounded down: 2 wins and 1 loss give 200 / 3 = 66. Without any games the result
// is 0, as the division would be by zero.
int WinPercent(int wins, int losses) {
    return wins + losses == 0 ? 0 : wins * 100 / (wins + losses);
}

void WaitBattleResult() {
    const MenuInput in = ReadMenuInput();
    if (in.decide) {
        RequestSE(kSeDecide);
        // Clearing changes the save block at once and stays on the page. DrawBattleResult reads
        // the records from there, so the reset rows appear on the same frame.
        if (optTableShown)
            for (BattleRecord& r : g_saveBlock.battleRecords) r = BattleRecord{};
        else
            optCounter = kPageOut;
        return;
    }
    if (LeaveOnCancel(in)) return;
    // Left is EXIT, right RESULT CLEAR; up and down scroll.
    if (StepWithin(optTableShown, in.left, in.right, 0, 1)) RequestSE(kSeCursor);
    if (StepWithin(optCursor, in.up, in.down, 0, kBattleScrollMax)) RequestSE(kSeCursor);
}

void DrawBattleResult() {
    const int dx = PageSlideX(optCounter, kPageWait - 1, kPageOut);
    int wins1 = 0, wins2 = 0;
    // The totals come from the character rows alone; the NORMAL, EXPERT and CHAIN REACTION rows
    // are not added in.
    for (int r = 0; r < kCharacterRecordCount; ++r) {
        wins1 += g_saveBlock.battleRecords[r].firstWins;
        wins2 += g_saveBlock.battleRecords[r].secondWins;
    }
    char text[48];
    std::snprintf(text, sizeof text, "1P WIN %03d", wins1);
    DrawOptionText(72 + dx, 96, text, false);
    std::snprintf(text, sizeof text, "2P WIN %03d", wins2);
    DrawOptionText(408 + dx, 96, text, false);
    DrawOptionText(24 + dx, 128, "WIN LOSE WIN%", false);
    DrawOptionText(408 + dx, 128, "WIN LOSE WIN%", false);
    // The page is drawn once before StartListPage has run, when optCursor can still hold another
    // page's position, such as 8 from the sound page's EXIT. Unclamped, the last row would then be
    // 13, one past the records.
    const int scroll = std::clamp(optCursor, 0, kBattleScrollMax);
    for (int v = 0; v < kBattleRecordRows; ++v) {
        const int row = scroll + v;
        const BattleRecord& r = g_saveBlock.battleRecords[row];
        // The six rows run from 176 to 336.
        const int y = 240 + (v - 2) * 32;
        std::snprintf(text, sizeof text, "%03d %03d %03d%%", r.firstWins, r.firstLosses,
                      WinPercent(r.firstWins, r.firstLosses));
        DrawOptionText(32 + dx, y, text, false);
        const char* label = kBattleRowLabels[row];
        DrawOptionText(320 + dx - OptionTextWidth(label) / 2, y, label, false);
        // CHAIN REACTION takes two lines. As the last record it shows only at full scroll, on the
        // lowest row, where the second line at 360 has free space below it.
        if (row == kBattleRecordCount - 1)
            DrawOptionText(320 + dx - OptionTextWidth("REACTION") / 2, y + 24, "REACTION", false);
        std::snprintf(text, sizeof text, "%03d %03d %03d%%", r.secondWins, r.secondLosses,
                      WinPercent(r.secondWins, r.secondLosses));
        DrawOptionText(416 + dx, y, text, false);
    }
    DrawOptionText(128 + dx, 400, "UP DOWN", false);
    DrawOptionText(312 + dx, 400, "EXIT", !optTableShown);
    DrawOptionText(384 + dx, 400, "RESULT CLEAR", optTableShown != 0);
}

// --- one frame ----------------------------------------------------------------------------------

void StepOptionState() {
    // One state is stepped per call; a state set here gets its first step on the next frame.
    switch (optState) {
        case kOptOpening:
            StepOpening();
            break;
        case kOptMainMenu:
            StepMainMenu();
            break;
        case kOptClose:
            // kOptClose lasts a single step, so the fade is started once. Coming in at
            // kOptCloseStart gives the same closing without starting a fade here.
            StartFadeDefault(&g_fadeStatus);
            [[fallthrough]];
        case kOptCloseStart:
            optState = kOptLeaving;
            optCounter = 0;
            break;
        case kOptLeaving:
            StepLeaving();
            break;
        case kOptGameSetting:
            StepSlidingPage(StartGameSetting, WaitGameSetting);
            break;
        case kOptScoreRanking:
            StepSlidingPage(StartListPage, WaitScoreRanking);
            break;
        case kOptBattleResult:
            // The cursor is the scroll position; the table flag, RESULT CLEAR selected.
            StepSlidingPage(StartListPage, WaitBattleResult);
            break;
        case kOptSoundSetting:
            StepSoundSetting();
            break;
        case kOptNameEntry:
            StepNameEntry();
            break;
        case kOptResultPage:
        case kOptAttractPage:
            StepRankingPage();
            break;
        default:
            break;
    }
}

void DrawOptionScreen() {
    if (optFrameShown) DrawOptionFrame();
    switch (optPage) {
        case kPageMainMenu:
            DrawMainMenu();
            break;
        case kPageGameSetting:
            DrawGameSetting();
            break;
        case kPageScoreRanking:
            DrawScoreRanking();
            break;
        case kPageBattleResult:
            DrawBattleResult();
            break;
        case kPageSoundSetting:
            DrawSoundSetting();
            break;
        case kPageNameEntry:
            DrawNameEntry();
            break;
        case kPageRanking:
            DrawRankingPage();
            break;
        default:
            break;
    }
}

// Leaves optPhase as it was. The mode's own set-up has to stay last, as the defaults would
// overwrite whatever it puts in place.
void SetUpOptionScreen(int mode) {
    optCounter = 0;
    optCursor = 0;
    optMainCursor = 0;
    std::fill(std::begin(optValues), std::end(optValues), 0);
    std::fill(std::begin(optLimits), std::end(optLimits), 0);
    optTableShown = 0;
    bgmTestState = 0;
    bgmTestLast = 0;
    optState = kOptOpening;
    optPage = kPageNone;
    PlaceOptionFrame(false);
    std::fill(std::begin(optItemX), std::end(optItemX), kItemOffX);
    ResetDescriptionTicker();
    switch (mode) {
        case kOptionNameEntry:
            SetUpNameEntryMode();
            break;
        case kOptionRankingSet0:
        case kOptionRankingSet1:
            SetUpAttractRankingPages(mode - kOptionRankingSet0);
            break;
        default:
            break;
    }
}

}  // namespace

// --- shared with the pages ----------------------------------------------------------------------

bool StepWithin(int& v, bool less, bool more, int lo, int hi) {
    // Stops at the ends instead of wrapping. With both flags set the two steps cancel out and the
    // result is false, except at lo, where only the step up takes place.
    const int before = v;
    if (less && v > lo) --v;
    if (more && v < hi) ++v;
    return v != before;
}

// Callers read this once a frame and pass the copy on, so their tests all see the same input.
MenuInput ReadMenuInput() {
    MenuInput in;
    in.decide = InputTest(0, kBindOk) != 0;
    in.cancel = InputTest(0, kBindCancel) != 0;
    in.up = InputTest(0, kBindUp) != 0;
    in.down = InputTest(0, kBindDown) != 0;
    in.left = InputTest(0, kBindLeft) != 0;
    in.right = InputTest(0, kBindRight) != 0;
    return in;
}

void DrawOptionText(int x, int y, const char* text, bool highlight) {
    DrawPropString(x, y, text, PropFontMetrics, kPropFontFirstChar,
                   TitleSetSlot(highlight ? kOptionFontHighlightSlot : kOptionFontSlot), kOptionFontLayer);
}

// Uses the same metrics as DrawOptionText does for both of its fonts, so the width holds whether
// or not the text is highlighted.
int OptionTextWidth(const char* text) {
    return PropStringWidth(text, PropFontMetrics, kPropFontFirstChar);
}

// out needs room for four characters. A byte the font has no glyph for becomes a space, so the
// name keeps its three places.
void StoredNameText(const uint8_t name[3], char out[4]) {
    for (int i = 0; i < 3; ++i) {
        uint8_t c = name[i];
        out[i] = c >= kPropFontFirstChar && c < kPropFontFirstChar + kPropFontCharCount ? static_cast<char>(c)
                                                                                        : ' ';
    }
    out[3] = 0;
}

// Pixels to add to x: the page comes from the right and leaves to the left. With inEnd 10, counter
// 0 gives 640, 5 gives 6 * 640 / 11 = 349 and 11 gives 0. With outStart 20, 21 gives -64 and 30
// gives -640, a full screen away.
int PageSlideX(int counter, int inEnd, int outStart) {
    if (counter <= inEnd) return (inEnd + 1 - counter) * 640 / (inEnd + 1);
    if (counter >= outStart) return -(counter - outStart) * 64;
    return 0;
}

// Sets flag and slide together, without animation: a shown frame is in place at once, a hidden one
// is ready to slide in from outside.
void PlaceOptionFrame(bool shown) {
    optFrameShown = shown ? 1 : 0;
    optFrameSlide = shown ? kFrameIn : 0;
}

// The items' positions and optMainCursor are not touched, so the menu reappears as it was left.
void ReturnToMainMenu() {
    optState = kOptMainMenu;
    optPage = kPageMainMenu;
    optCounter = 0;
    ResetDescriptionTicker();
}

void DrawRankingTitle(int index, int x, int y) {
    if (index >= 0 && index < kRankingIndexCount) DrawOptionText(x, y, kRankingTitles[index], false);
}

void DrawRankingRows(const RankingEntry* table, bool challenge, int dx, const int dy[kRankingRowCount]) {
    static const char* const kRankLabels[kRankingRowCount] = {"1st", "2nd", "3rd", "4th", "5th"};
    // Without a table nothing is drawn, not even the rank labels.
    if (!table) return;
    for (int row = 0; row < kRankingRowCount; ++row) {
        const RankingEntry& e = table[row];
        // dx moves the table as a whole, dy each row by itself; the caller has to supply
        // kRankingRowCount offsets.
        const int y = 192 + 40 * row + dy[row];
        char text[32];
        DrawOptionText(120 + dx, y, kRankLabels[row], false);
        StoredNameText(e.name, text);
        DrawOptionText(188 + dx, y, text, false);
        FormatRankingValue(text, sizeof text, e.value, challenge);
        DrawOptionText(320 + dx, y, text, false);
        // The subtractions cancel what DrawCharacterIcon adds, which centres the icon at (264 +
        // dx, y + 12).
        DrawCharacterIcon(264 + dx - 320, y + 12 - 256, kOptionFontLayer, 128, e.character);
    }
}

// --- the interface ------------------------------------------------------------------------------

int RunOptionScreen(int mode, int init) {
    if (init) {
        SetUpOptionScreen(mode);
        return 0;
    }
    if (optPhase == kOptPhaseFinished) return 1;
    StepOptionState();
    // The frame that finishes the screen is not drawn: what follows takes over from the next.
    if (optPhase != kOptPhaseFinished) DrawOptionScreen();
    return 0;
}

// The set-up does not reset optPhase, so it is done here first. Left at kOptPhaseFinished by an
// earlier run, it would end the screen on its first frame.
void OpenOptionScreen() {
    optPhase = kOptPhaseStarting;
    RunOptionScreen(kOptionScreen, 1);
}

void DrawCharacterIcon(int x, int y, int layer, int alpha, int character) {
    if (character < 0 || character >= kCharacterRecordCount) return;
    const KezRect source{0, 0, 32, 32};
    GrpDrawSpriteAlpha(alpha, TitleSetSlot(kCharacterIconSlots[character]), static_cast<float>(x + 320),
                       static_cast<float>(y + 256), &source, layer);
}

void DrawOptionGlyph64(int x, int y, int layer, int alpha) {
    const KezRect source{0, 0, 64, 64};
    // The mask takes negative values down as well: -175 becomes -176.
    GrpDrawSpriteAlpha(alpha, TitleSetSlot(kSlotEmblem), static_cast<float>(x + 320),
                       static_cast<float>((y & ~1) + 236), &source, layer);
}
