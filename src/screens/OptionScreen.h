// The option screen: game settings (match point, guide line), the score rankings, the 2P BATTLE
// records and the sound settings with their music, effect and voice tests. The same routine, in
// other modes, runs the name entry after a game and the ranking pages of the attract sequence
// (NameEntry.h, RankingPages.h); all of them share its frame, fonts and page machinery.
//
// Settings are changed in the save block at once (volumes) or on EXIT (game settings); the
// screen never writes SaveData.dat itself.
#pragma once

#include <cstdint>

enum OptionMode : int {
    kOptionScreen = 0,
    kOptionNameEntry = 1,
    kOptionRankingSet0 = 2,  // attract: 1P PUZZLE tables
    kOptionRankingSet1 = 3,  // attract: CPU BATTLE tables
};

// optState: what the screen is doing.
enum : int16_t {
    kOptOpening = 0,
    kOptMainMenu = 1,
    kOptClose = 2,
    kOptCloseStart = 3,
    kOptLeaving = 4,
    kOptGameSetting = 5,
    kOptScoreRanking = 7,
    kOptBattleResult = 8,
    kOptSoundSetting = 9,
    kOptNameEntry = 12,
    kOptResultPage = 13,   // the table after a game
    kOptAttractPage = 14,  // the tables of the attract sequence
};
// optPage: what is drawn.
enum : int16_t {
    kPageNone = 0,
    kPageMainMenu = 1,
    kPageGameSetting = 2,
    kPageScoreRanking = 4,
    kPageBattleResult = 5,
    kPageSoundSetting = 6,
    kPageNameEntry = 9,
    kPageRanking = 10,
};
// optPhase.
enum : int16_t {
    kOptPhaseStarting = 0,
    kOptPhaseOpen = 1,
    kOptPhaseLeaving = 2,
    kOptPhaseHidden = 3,
    kOptPhaseFinished = 4,
};

enum {
    kOptValueCount = 9,
    kMainMenuItems = 5,  // GAME SETTING, SCORE RANKING, BATTLE RESULT, SOUND SETTING, EXIT
    kOptionFontLayer = 12,
    kOptionFontHighlightSlot = 107,
    kOptionFontSlot = 108,
};

// The screen's state, kept between frames.
extern int16_t optState;
extern int16_t optPage;
extern int optCounter;     // frames in the state
extern int optCursor;      // the page's cursor (the battle result's scroll position)
extern int optMainCursor;  // 0-4
extern int optValues[kOptValueCount];
extern int optLimits[kOptValueCount];  // exclusive
extern int16_t optPhase;
extern int optFrameShown;
extern int optTableShown;  // score ranking: a table is shown; battle result: RESULT CLEAR selected
extern int bgmTestState;   // 0 not used on this page, 1 playing, -1 stopped
extern int bgmTestLast;    // the tune last switched to

// init 1 sets the screen up in the mode and returns 0. init 0 runs one frame: 0, or 1 once the
// screen has finished (on the call after it finished, which draws nothing).
int RunOptionScreen(int mode, int init);
// The option screen from its start.
void OpenOptionScreen();

// The character's 32x32 icon centred at (x + 320, y + 256); nothing for a character outside 0-9.
void DrawCharacterIcon(int x, int y, int layer, int alpha, int character);
// The 64x64 emblem centred at (x + 320, y + 236), y taken down to even.
void DrawOptionGlyph64(int x, int y, int layer, int alpha);
