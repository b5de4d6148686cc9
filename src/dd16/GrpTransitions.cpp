#include "src/dd16/GrpTransitions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "src/base/GameMath.h"
#include "src/dd16/GrpSystem16.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kTileWidth = 16, kTileHeight = 8;
constexpr int kClosingLastFrame = 14, kCoveredLastFrame = 21, kOpeningFirstFrame = 22;
constexpr int kTileChances = 15;
// 400 / 14 in single precision: the radius a circle frame moves by, multiplied in double.
constexpr float kCircleStep = 400.0f / 14.0f;
constexpr int kFullRadius = 400;
constexpr int kBarSweep = 640, kBarSweeps = 4;
constexpr GrpColor kBlack{0, 0, 0};

void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, GrpColor color) {
    DrawEntry16 entry;
    entry.type = KEZ_ENTRY_FILL;
    entry.destination = KezRect{left, top, right, bottom};
    entry.red = color.red;
    entry.green = color.green;
    entry.blue = color.blue;
    // Plane 0 only stands in for the source a screen draw takes; a fill reads none.
    GrpPresentation().DrawToScreen(0, &entry);
}

void FillScreen(GrpColor color) {
    Fill(0, 0, kWidth, kHeight, color);
}

// The dissolve's own noise, so that the platform's generator, which other choices draw from,
// does not depend on how many frames were drawn.
uint32_t NextTileNoise() {
    static uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void Dissolve(int frame) {
    if (frame > kClosingLastFrame && frame < kOpeningFirstFrame) {
        FillScreen(kBlack);
        return;
    }
    // Closing, a tile is black when its chance 0..14 is at most the frame (all of them at 14);
    // opening, when it is at least frame - 23 (all of them at 22, two in fifteen at 36).
    const bool closing = frame <= kClosingLastFrame;
    for (int y = 0; y < kHeight; y += kTileHeight)
        for (int x = 0; x < kWidth; x += kTileWidth) {
            const int chance = static_cast<int>(NextTileNoise() % kTileChances);
            if (closing ? chance <= frame : chance >= frame - 23)
                Fill(x, y, x + kTileWidth, y + kTileHeight, kBlack);
        }
}

// Covers each row outside the disc of radius r, row pairs outward from the middle two.
void CoverOutsideDisc(int r, GrpColor color) {
    for (int i = 0; i < kHeight / 2; ++i) {
        int w = 0;
        if (i < r) {
            w = static_cast<int>(std::sqrt(static_cast<double>(r * r - i * i)));
            if (w >= kWidth / 2) continue;
        }
        const int above = kHeight / 2 - 1 - i, below = kHeight / 2 + i;
        for (int row : {above, below}) {
            Fill(kWidth / 2 + w, row, kWidth, row + 1, color);
            Fill(0, row, kWidth / 2 - w, row + 1, color);
        }
    }
}

void Circle(int frame) {
    if (frame > kClosingLastFrame && frame < kOpeningFirstFrame) {
        FillScreen(kBlack);
        return;
    }
    const int steps = frame <= kClosingLastFrame ? frame : frame - kOpeningFirstFrame;
    const int moved = TruncToInt(static_cast<double>(steps) * static_cast<double>(kCircleStep));
    CoverOutsideDisc(frame <= kClosingLastFrame ? kFullRadius - moved : moved, kBlack);
}

}  // namespace

void GrpRunTransition(int index, int frame) {
    if (frame < 0 || frame > kTransitionLastFrame) return;
    if (index == kTransitionDissolve) {
        Dissolve(frame);
    } else if (index == kTransitionCircle) {
        Circle(frame);
    }
}

void GrpEffectIris(GrpColor color, float x) {
    const int covered = TruncToInt(static_cast<double>(x * static_cast<float>(kFullRadius)));
    // Below 0.0 nothing more opens and beyond 1.0 nothing more closes.
    CoverOutsideDisc(kFullRadius - std::clamp(covered, 0, kFullRadius), color);
}

void GrpEffectHorizontalBars(GrpColor color, float x) {
    const int n = TruncToInt(static_cast<double>(x * static_cast<float>(kBarSweep * kBarSweeps)));
    if (n <= 0) return;
    if (x >= 1.0f) {
        FillScreen(color);
        return;
    }
    // Sweep k fills its left row from the left and its right row from the right of each band.
    static constexpr int kRows[kBarSweeps][2] = {{0, 4}, {6, 2}, {1, 5}, {7, 3}};
    for (int y = 0; y < kHeight; y += 8)
        for (int k = 0; k < kBarSweeps && n > k * kBarSweep; ++k) {
            const int a = std::min(n - k * kBarSweep, kBarSweep);
            const int left = y + kRows[k][0], right = y + kRows[k][1];
            Fill(0, left, a, left + 1, color);
            Fill(kWidth - a, right, kWidth, right + 1, color);
        }
}
