#include "src/screens/RankingPages.h"

#include <algorithm>

#include "src/screens/NameEntry.h"
#include "src/screens/OptionPages.h"
#include "src/screens/OptionScreen.h"
#include "src/screens/Rankings.h"

namespace {

constexpr int kSlideFrames = 20;  // the rows and title slide into place; input counts after
constexpr int kPageFrames = 300;  // the last counter a page is shown with
constexpr int kTitleX = 120;
constexpr int kTitleY = 144;

// Frames of the slide still to go, taken before the counter moves on.
int rankSlide = 0;

int ShownRankingIndex() {
    return optState == kOptAttractPage ? rankPageIndex : GetRankingIndex();
}

// The attract sets' first tables are followed by the next one; their second tables end the set.
bool HasNextAttractPage() {
    return rankPageIndex == 0 || rankPageIndex == 5;
}

}  // namespace

void SetUpAttractRankingPages(int set) {
    optState = kOptAttractPage;
    optPage = kPageRanking;
    optCounter = 0;
    rankPageIndex = set ? 5 : 0;
    rankTable = GetRankingTable(rankPageIndex + 1);
    PlaceOptionFrame(true);
}

void StepRankingPage() {
    if (optCounter > kPageFrames) {
        if (optState == kOptAttractPage && HasNextAttractPage()) {
            ++rankPageIndex;
            rankTable = GetRankingTable(rankPageIndex + 1);
            optCounter = 0;
        } else {
            optPhase = kOptPhaseFinished;
            return;
        }
    }
    if (optCounter > kSlideFrames) {
        const MenuInput in = ReadMenuInput();
        if (in.decide || (optState == kOptResultPage && in.cancel)) {
            optPhase = kOptPhaseFinished;
            return;
        }
    }
    rankSlide = std::max(0, kSlideFrames - optCounter);
    ++optCounter;
}

void DrawRankingPage() {
    const int index = ShownRankingIndex();
    int dx = 0;
    int dy[kRankingRowCount] = {};
    int titleDy = 0;
    if (optState == kOptAttractPage) {
        // Up from below, the lower rows a little behind the upper ones.
        titleDy = rankSlide * 16;
        for (int row = 0; row < kRankingRowCount; ++row) dy[row] = rankSlide * (16 + 2 * row);
    } else {
        dx = rankSlide * 32;
    }
    DrawRankingTitle(index, kTitleX + dx, kTitleY + titleDy);
    DrawRankingRows(rankTable, index == kRankingChallengeIndex, dx, dy);
}

int RunRankingDisplay(int set, int init) {
    const int mode = set ? kOptionRankingSet1 : kOptionRankingSet0;
    if (init) {
        optPhase = kOptPhaseStarting;
        RunOptionScreen(mode, 1);
        return 0;
    }
    RunOptionScreen(mode, 0);
    return optPhase == kOptPhaseFinished ? 1 : 0;
}
