#include "src/screens/RoundEndCaption.h"

#include <algorithm>
#include <iterator>

#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/play/CStage.h"

int32_t captionFrame = 0;
int32_t captionLayer = kCaptionLayer;

namespace {

// Pieces of the caption sheets: source x and width, 1/16 pixel; every piece is 64 rows high.
struct CaptionPiece {
    int32_t x, width;
};
constexpr CaptionPiece kWinnerGlyphs[] = {{64, 1280}, {1408, 1024}, {2496, 1024}, {3584, 512}, {3584, 512}};
constexpr CaptionPiece kLoserPieces[] = {{0, 992}, {992, 1024}, {2048, 1024}, {3072, 1024}};
constexpr int kPieceHeight = 64;
constexpr int kFirstGlyphAdvance = 1152;  // the leftmost winner glyph sits closer to the next
constexpr int kCopyAlpha[kCaptionCopies] = {128, 98, 68, 38, 8};
constexpr int kCopyLag = 2;

constexpr int kRestY = 256;
constexpr int kFallStartY = -64;
constexpr int kFallFrames = 30;
constexpr int kGlyphDelay = 6;
constexpr int kBobPeriod = 120;
constexpr int kLoserPhaseStep = 5;

int WinnerSlot() {
    return GameIs16Bit() ? 5 : 4;
}
int LoserSlot() {
    // The 16-bit build's in-game set lies one slot higher from the fonts on.
    return GameIs16Bit() ? 6 : 5;
}

void DrawPiece(int slot, const CaptionPiece& piece, int left16, int y, int alpha) {
    const KezRect source{piece.x / 16, 0, (piece.x + piece.width) / 16, kPieceHeight};
    const int w = piece.width / 16;
    GrpDrawSpriteBoxAlpha(left16 / 16 + w / 2, y, w, kPieceHeight, alpha, slot, &source, captionLayer);
}

// Where a winner glyph stands t frames after it began to fall.
int GlyphY(int t) {
    if (t < kFallFrames) return kFallStartY + (kRestY - kFallStartY) * t * t / (kFallFrames * kFallFrames);
    const int u = t - kFallFrames;
    const int depth = std::max(2, 12 - u / 16);
    return kRestY + depth * SinTable(u * 4096 / kBobPeriod) / 4096;
}

void DrawWinner(int right16) {
    constexpr int n = static_cast<int>(std::size(kWinnerGlyphs));
    int left[n];
    int x = right16;
    for (int i = n - 1; i >= 0; --i) {
        x -= i == 0 ? kFirstGlyphAdvance : kWinnerGlyphs[i].width;
        left[i] = x;
    }
    for (int copy = kCaptionCopies - 1; copy >= 0; --copy)
        for (int i = 0; i < n; ++i) {
            const int t = captionFrame - kGlyphDelay * i - kCopyLag * copy;
            if (t >= 0) DrawPiece(WinnerSlot(), kWinnerGlyphs[i], left[i], GlyphY(t), kCopyAlpha[copy]);
        }
}

void DrawLoser(int lastLeft16) {
    constexpr int n = static_cast<int>(std::size(kLoserPieces));
    int left[n];
    int x = lastLeft16;
    for (int i = n - 1; i >= 0; --i) {
        left[i] = x;
        if (i > 0) x -= kLoserPieces[i - 1].width;
    }
    for (int copy = kCaptionCopies - 1; copy >= 0; --copy)
        for (int i = 0; i < n; ++i) {
            const int t = captionFrame - kCopyLag * copy;
            if (t < 0) continue;
            const int phase = t - kLoserPhaseStep * i;
            const int sway = 4 * 16 * SinTable(phase * 4096 / 30) / 4096;
            const int rise = 6 * SinTable(phase * 4096 / 60) / 4096;
            DrawPiece(LoserSlot(), kLoserPieces[i], left[i] + sway, kRestY + rise, kCopyAlpha[copy]);
        }
}

}  // namespace

int PlayLetterBanner(int init) {
    if (init) {
        captionFrame = 0;
        captionLayer = kCaptionLayer;
        return g_stage.captionStatus == kCaptionSkip ? 1 : 0;
    }
    if (g_stage.captionStatus == kCaptionSkip) return 1;
    const bool secondLost = g_stage.loser == 1;
    DrawWinner(secondLost ? 4672 : 9792);
    DrawLoser(secondLost ? 8704 : 3584);
    captionFrame += 1;
    if (captionFrame < kCaptionFrames) return 0;
    // The scene leaves the status at 0 for a caption it starts; a status set otherwise ends
    // the caption all the same rather than holding the round's end.
    if (g_stage.captionStatus == 0) g_stage.captionStatus = 1;
    return 1;
}
