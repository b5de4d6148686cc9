/*
 * Turns match state into the texts and gauges drawn over the field. The formatting and counting
 * functions work on their arguments alone and draw nothing; the draw functions read the stage, the
 * shooter or the save block, call them, and place the result. Texts go through DrawText with one
 * of the two font looks, pictures through InGameSlot so that both builds find their sheets. Field
 * positions are in 1/16 px from the screen's middle and are turned into pixels just before
 * drawing.
 */
#include "src/play/MatchHud.h"

#include <algorithm>
#include <cstdio>

#include "src/base/Fonts.h"
#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/SaveData.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/InGameSlots.h"

namespace {

constexpr int kLastArea = 26;  // shown as '?'
constexpr int kMaxContinuesShown = 9;
constexpr int kMaxStock = 55;
constexpr int kStockPerBigPiece = 7;
// Six digits of 60 frames each, 5 down to 0.
constexpr int kHurryFrames = 360;
constexpr int kHurryLimit = 540;
constexpr int kChallengeHurryLimit = 2700;
// In 1/16 px: 4672 / 16 + 320 puts the countdown at 612 at most.
constexpr int kMaxHurryX = 4672;

// The two looks of the game font.
int NumberFont() {
    return InGameSlot(kSlotFont);
}
int LabelFont() {
    return InGameSlot(kSlotFontR);
}

void DrawText(int x, int y, const char* text, int slot, int layer) {
    DrawPropString(x, y, text, PropFontMetrics, kPropFontFirstChar, slot, layer);
}

int TextWidth(const char* text) {
    return PropStringWidth(text, PropFontMetrics, kPropFontFirstChar);
}

}  // namespace

// Area and round are stored from 0: area 2, round 4 gives "ROUND C5". An unknown type still leaves
// a terminated string, unless size is 0.
bool FormatRoundLabel(const CStage& stage, char* out, size_t size) {
    switch (stage.gameType) {
        case kGame1PPuzzle: {
            // The last area is tested before the clamp, which would otherwise turn 26 into 'Z'.
            const char area =
                stage.area == kLastArea ? '?' : static_cast<char>('A' + std::clamp(stage.area, 0, 25));
            std::snprintf(out, size, "ROUND %c%d", area, stage.round + 1);
            return true;
        }
        case kGameCpuBattle:
            std::snprintf(out, size, "ROUND %2d", stage.round + 1);
            return true;
        case kGameChallenge:
            std::snprintf(out, size, "ROUND %d-%d", stage.depth + 1, stage.round + 1);
            return true;
        default:
            if (size > 0) out[0] = '\0';
            return false;
    }
}

void FormatScore(const CShooter& shooter, int gameType, char* out, size_t size) {
    if (gameType == kGameChallenge) {
        std::snprintf(out, size, "%03d", shooter.shotCounter);
    } else {
        // The continues digit is put behind the eight score digits as the lowest one: score 12345
        // with 2 continues reads 000123452. The cap keeps it to one character.
        std::snprintf(out, size, " %08d%d", shooter.score,
                      std::min<int>(shooter.continuesDigit, kMaxContinuesShown));
    }
}

// The stock counts in 1/16 bubble: 400 is 25 bubbles, so 3 big pieces and 4 small ones. The cap of
// 55 gives 7 and 6; a negative stock gives none.
void AttackStockPieces(int stock, int* big, int* small) {
    const int bubbles = std::clamp(stock >> 4, 0, kMaxStock);
    *big = bubbles / kStockPerBigPiece;
    *small = bubbles % kStockPerBigPiece;
}

int MatchPointMarkCount(int setting) {
    constexpr int kSets[5] = {0, 1, 3, 4, 7};
    // More than half of the sets must be won: 3 sets need 3 / 2 + 1 = 2 marks, 7 need 4. A setting
    // out of range takes the nearest entry.
    return kSets[std::clamp(setting, 0, 4)] / 2 + 1;
}

void CStage::DrawRoundLabel() {
    char text[32];
    if (!FormatRoundLabel(*this, text, sizeof text)) return;
    DrawText(320 - TextWidth(text) / 2, 24, text, LabelFont(), kHudLayer);
}

void CShooter::DrawScore() {
    char text[24];
    const int type = g_stage.gameType;
    FormatScore(*this, type, text, sizeof text);
    if (type == kGameChallenge) {
        DrawText(16, 24, "BUBBLE", LabelFont(), kHudLayer);
        DrawText(216 - TextWidth(text), 24, text, NumberFont(), kHudLayer);
        return;
    }
    const bool second = player == 1;
    DrawText(second ? 424 : 16, 24, second ? "2P" : "1P", LabelFont(), kHudLayer);
    // Right-aligned: the text's width is taken off a fixed right edge, 216 or 624, so the last
    // digit stays put.
    DrawText((second ? 624 : 216) - TextWidth(text), 24, text, NumberFont(), kHudLayer);
}

void CShooter::DrawAttackStock() {
    if (!IsBattleType(g_stage.gameType)) return;
    int big, small;
    AttackStockPieces(attackStock, &big, &small);
    const bool second = player == 1;
    const int x = field->originX + (second ? -256 : 4352);
    int y = 4608;
    // Each sheet holds both players' pieces, the big ones side by side and the small ones one
    // above the other.
    const int bigLeft = second ? 32 : 0, smallTop = second ? 16 : 0;
    const KezRect bigSource{bigLeft, 0, bigLeft + 32, 24};
    const KezRect smallSource{0, smallTop, 32, smallTop + 16};
    // From the base upward: the big pieces, then the small ones above them.
    for (int i = 0; i < big; ++i, y -= 384)
        GrpDrawSprite(x / 16 + 320, (field->originY + y) / 16 + 228, InGameSlot(kSlotStockBig), &bigSource,
                      kStockLayer);
    // y goes on from where the big pieces stopped. A small piece is 8 px lower in height, so its
    // centre goes 4 px further down (232 against 228) to sit flush on the piece below.
    for (int i = 0; i < small; ++i, y -= 256)
        GrpDrawSprite(x / 16 + 320, (field->originY + y) / 16 + 232, InGameSlot(kSlotStockSmall),
                      &smallSource, kStockLayer);
}

void CShooter::DrawHurryCountdown() {
    const int limit = g_stage.gameType == kGameChallenge ? kChallengeHurryLimit : kHurryLimit;
    const int r = limit - shotTimer;
    // In a battle the countdown starts at shotTimer 181, where 540 - 181 = 359. The test also
    // keeps r / 60 within the six digits below.
    if (r >= kHurryFrames || r < 0) return;
    int x, y;
    if (IsBattleType(g_stage.gameType)) {
        x = field->originX + launcherOffset + (player == 1 ? 0 : 256) * 16;
        y = field->originY + 320 * 16;
    } else {
        constexpr int kAcross[3] = {416, 320, 272};
        x = field->originX + launcherOffset + kAcross[std::clamp(field->layout, 0, 2)] * 16;
        y = field->originY + 320 * 16;
    }
    x = std::min(x, kMaxHurryX);
    const int sx = x / 16 + 320, sy = y / 16 + 240;
    KezRect frame{0, 0, 64, 64};
    // Player 2's frame is the first picture with left and right swapped, which mirrors it; the
    // 16-bit build takes a second picture from the sheet instead.
    if (player == 1) frame = GameIs16Bit() ? KezRect{64, 0, 128, 64} : KezRect{64, 0, 0, 64};
    GrpDrawSprite(sx, sy, InGameSlot(kSlotHurryFrame), &frame, kHurryFrameLayer);
    // r runs downward, so each second opens with the warning for 17 frames (remainders 59 to 43)
    // and then shows its digit for 43: r = 359 warns, r = 342 shows the 5.
    if (r % 60 <= 42) {
        // The digits 5 down to 0, from the sheet's bottom right.
        constexpr int kDigit[6][2] = {{64, 32}, {32, 32}, {0, 32}, {64, 0}, {32, 0}, {0, 0}};
        const int d = r / 60;
        const KezRect digit{kDigit[d][0], kDigit[d][1], kDigit[d][0] + 32, kDigit[d][1] + 32};
        GrpDrawSprite(sx, sy, InGameSlot(kSlotHurryDigits), &digit, kHurryDigitLayer);
    } else {
        const KezRect warning{0, 0, 64, 48};
        GrpDrawSprite(sx, sy, InGameSlot(kSlotHurryWarning), &warning, kHurryDigitLayer);
    }
}

void DrawBattleWinCounters() {
    const KezRect plate{0, 0, 148, 48};
    GrpDrawSprite(320, 424, InGameSlot(kSlotWinPlate), &plate, kWinPlateLayer);
    char text[8];
    // The cap at 99 keeps both counts to the two digits the plate has room for.
    std::snprintf(text, sizeof text, "%2d", std::min<int>(g_stage.totalWins[0], 99));
    DrawText(280, 416, text, NumberFont(), kWinCountLayer);
    std::snprintf(text, sizeof text, "%d", std::min<int>(g_stage.totalWins[1], 99));
    DrawText(330, 416, text, NumberFont(), kWinCountLayer);
}

void DrawMatchPointMarks() {
    DrawText(304, 24, "VS", LabelFont(), kMatchMarkLayer);
    const int marks = MatchPointMarkCount(g_saveBlock.matchPoint);
    for (int p = 0; p < 2; ++p) {
        for (int j = 0; j < marks; ++j) {
            // Sets beyond the number of marks simply fill them all. The marks grow outward from
            // the "VS", to the left for player 1 and to the right for player 2.
            const bool filled = j < g_stage.setsWon[p];
            const int left = filled ? (p == 0 ? 16 : 32) : 0;
            const KezRect cell{left, 0, left + 16, 32};
            GrpDrawSprite(p == 0 ? 288 - 16 * j : 352 + 16 * j, 32, InGameSlot(kSlotMatchMark), &cell,
                          kMatchMarkLayer);
        }
    }
}
