/*
 * Plays the round's opening animation from one frame counter in s_banner. StartPlayBanner resets
 * that counter and queues a task, and each call of the task has PlayStartBanner draw one frame and
 * count on. The drawing functions keep no state of their own: they look the frame number up in
 * tables of rows, each holding a frame range and linear ramps, so a picture can be worked out for
 * any frame, which is how the letters get their echoes. A token in s_banner ties the counter to
 * the newest task.
 */
#include "src/play/StartBanner.h"

#include <cstdint>

#include "src/base/CGameTaskList.h"
#include "src/base/GrpSystem.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CStage.h"
#include "src/play/InGameSlots.h"

namespace {

enum : int {
    kSoundReady = 39,
    kSoundGo = 40,
    kGoFrame = 103,
    kLastGoFrame = 104,
    kGoSoundCount = 90,
    kEmblemBody = kSlotGiantBody + 8,  // the red giant's body and gloss
    kEmblemGloss = kSlotGiantBody + 9,
};

// A value that moves linearly over a row: v0 + m * num / den, m frames into the row.
struct Ramp {
    int v0, num, den;
    // Multiplies before dividing, and the division truncates toward zero. A row stops one step
    // short of v0 + num, which is where the next row begins: kShrinkIn gives 3072 - 1760 = 1312 at
    // m = 11, and kSettle starts at 1152 = 3072 - 1920.
    int At(int m) const { return v0 + m * num / den; }
};
constexpr Ramp Hold(int v) {
    return {v, 0, 1};
}

// One row of a letter's motion, positions x 16 in screen pixels, scale 1024 = 1.0, angle in
// 20-bit units.
struct LetterRow {
    int from, to;
    Ramp x, y, scale, alpha, angle;
};
constexpr Ramp kY = Hold(3968), kFlat = Hold(0), kOpaque = Hold(128), kFadeIn = {0, 128, 12};
constexpr Ramp kShrinkIn = {3072, -1920, 12}, kSettle = {1152, -128, 28}, kRest = Hold(1024),
               kShrinkOut = {1024, -512, 12}, kGrowOut = {512, 1536, 6};

// The rows of a letter must join without gaps, or it vanishes for those frames. The middle letter
// starts at frame 0, its neighbours at 4 and the outer two at 8; at rest they stand 64 pixels
// apart, from 192 to 448.
constexpr LetterRow kLetter0[] = {
    {8, 19, {-1024, 3840, 12}, kY, kShrinkIn, kFadeIn, kFlat},
    {20, 47, {2816, 256, 28}, kY, kSettle, kOpaque, kFlat},
    {48, 85, Hold(3072), kY, kRest, kOpaque, kFlat},
    {86, 97, {3072, 1024, 12}, kY, kShrinkOut, kOpaque, kFlat},
    {98, 103, {4096, -5120, 6}, {3968, 640, 6}, kGrowOut, kOpaque, {0, -1024, 6}},
};
constexpr LetterRow kLetter1[] = {
    {4, 15, {2048, 1920, 12}, kY, kShrinkIn, kFadeIn, kFlat},
    {16, 43, {3968, 128, 28}, kY, kSettle, kOpaque, kFlat},
    {44, 81, Hold(4096), kY, kRest, kOpaque, kFlat},
    {82, 93, {4096, 512, 12}, kY, kShrinkOut, kOpaque, kFlat},
    {94, 99, {4608, -4480, 6}, {3968, -4384, 6}, kGrowOut, kOpaque, {0, -512, 6}},
};
constexpr LetterRow kLetter2[] = {
    {0, 11, Hold(5120), kY, kShrinkIn, kFadeIn, kFlat},
    {12, 39, Hold(5120), kY, kSettle, kOpaque, kFlat},
    {40, 77, Hold(5120), kY, kRest, kOpaque, kFlat},
    {78, 89, Hold(5120), kY, kShrinkOut, kOpaque, kFlat},
    {90, 95, Hold(5120), {3968, -5248, 6}, {1024, 1024, 6}, kOpaque, kFlat},
};
constexpr LetterRow kLetter3[] = {
    {4, 15, {8192, -1920, 12}, kY, kShrinkIn, kFadeIn, kFlat},
    {16, 43, {6272, -128, 28}, kY, kSettle, kOpaque, kFlat},
    {44, 81, Hold(6144), kY, kRest, kOpaque, kFlat},
    {82, 93, {6144, -512, 12}, kY, kShrinkOut, kOpaque, kFlat},
    {94, 99, {5632, 4480, 6}, {3968, -4384, 6}, kGrowOut, kOpaque, {0, 512, 6}},
};
constexpr LetterRow kLetter4[] = {
    {8, 19, {11264, -3840, 12}, kY, kShrinkIn, kFadeIn, kFlat},
    {20, 47, {7424, -256, 28}, kY, kSettle, kOpaque, kFlat},
    {48, 85, Hold(7168), kY, kRest, kOpaque, kFlat},
    {86, 97, {7168, -1024, 12}, kY, kShrinkOut, kOpaque, kFlat},
    {98, 103, {6144, 5120, 6}, {3968, 640, 6}, kGrowOut, kOpaque, {0, 1024, 6}},
};

struct Letter {
    const LetterRow* rows;
    int count;
    KezRect source;
};
// Takes the row count from the array type, so a table can grow without a second number to update.
template <size_t N>
constexpr Letter MakeLetter(const LetterRow (&rows)[N], KezRect source) {
    return {rows, static_cast<int>(N), source};
}
const Letter kLetters[5] = {
    MakeLetter(kLetter0, {0, 0, 64, 64}),     MakeLetter(kLetter1, {68, 0, 132, 64}),
    MakeLetter(kLetter2, {136, 0, 200, 64}),  MakeLetter(kLetter3, {12, 64, 76, 128}),
    MakeLetter(kLetter4, {80, 64, 144, 128}),
};

struct LetterState {
    bool shown;
    int x, y, scale, alpha, angle;
};
// A frame before the first row or after the last gives shown = false. Negative frames are valid
// input, since DrawLetters asks for earlier moments.
LetterState LetterAt(int letter, int n) {
    const Letter& l = kLetters[letter];
    for (int i = 0; i < l.count; ++i) {
        const LetterRow& r = l.rows[i];
        if (n < r.from || n > r.to) continue;
        const int m = n - r.from;
        return {true, r.x.At(m), r.y.At(m), r.scale.At(m), r.alpha.At(m), r.angle.At(m)};
    }
    return {false, 0, 0, 0, 0, 0};
}

// The emblem's box size (x 16) and alpha by frame, 14-97.
struct EmblemRow {
    int from, to;
    Ramp size, alpha;
};
// In pixels the box grows from 32 to 144, dips towards 126 from frame 78, then shoots up to 720 by
// frame 95 while its alpha halves.
constexpr EmblemRow kEmblem[] = {
    {14, 28, {512, 1536, 15}, {64, 64, 15}},  {29, 48, {2048, 256, 20}, Hold(128)},
    {49, 77, Hold(2304), Hold(128)},          {78, 89, {2304, -288, 12}, Hold(128)},
    {90, 94, {2016, 9504, 5}, {128, -64, 5}}, {95, 97, {11520, 2304, 3}, {64, -64, 3}},
};

struct Banner {
    int count = 0;
    int layer = kBannerLayer;
    int started = 0;
    int token = 0;
};
Banner s_banner;

struct BannerWork {
    int token;
};

int32_t PlayBannerTask(CKezTaskNode* node, int32_t) {
    const auto* work = static_cast<const BannerWork*>(node->Work());
    // Tested before anything is drawn: two live tasks would both advance the shared count and run
    // the banner at double speed.
    if (work->token != s_banner.token) return 1;  // a newer banner took over
    return PlayStartBanner(0) ? 1 : 0;
}

void DrawEmblem(int c, int layer) {
    for (const EmblemRow& r : kEmblem) {
        if (c < r.from || c > r.to) continue;
        const int m = c - r.from;
        const int size = r.size.At(m) / 16, alpha = r.alpha.At(m);
        const KezRect source{0, 0, 96, 96};
        GrpDrawSpriteBoxAlpha(320, 248, size, size, alpha, InGameSlot(kEmblemBody), &source, layer);
        GrpDrawSpriteBoxAlpha(320, 248, size, size, alpha / 2, InGameSlot(kEmblemGloss), &source, layer);
        g_grpRenderState.blend = GRP_BLEND_ADD;
        GrpDrawSpriteBoxAlpha(320, 248, size, size, alpha / 2, InGameSlot(kSlotGiantFlash), &source, layer);
        g_grpRenderState.blend = GRP_BLEND_NORMAL;
        return;
    }
}

void DrawLetters(int c, int layer) {
    // Copy i shows the letter as it was i * echo frames ago, and the gap narrows from 5 to 1 by
    // frame 32, then stays at 2 from frame 40. At c = 10 the gap is 4, so the middle letter is
    // drawn for frames 10, 6 and 2; -2 and -6 are not shown.
    const int echo = c <= 39 ? 5 - c / 8 : 2;
    for (int letter = 0; letter < 5; ++letter) {
        for (int i = 0; i < 5; ++i) {
            const LetterState st = LetterAt(letter, c - i * echo);
            if (!st.shown) continue;
            const int x = letter == 2 ? 320 : st.x / 16;
            const float angle = GrpAngleToRadians(st.angle);
            GrpDrawSpriteRotScaleAlpha(x, st.y / 16, angle, static_cast<float>(st.scale) / 1024.0f,
                                       (128 - 24 * i) * st.alpha / 128, InGameSlot(kSlotBannerLetters),
                                       &kLetters[letter].source, layer);
        }
    }
}

void DrawClosingSign(int c, int layer) {
    if (c < 90 || c > 104) return;
    int w, h;
    if (c <= 92) {
        w = 2816 + (c - 90) * 1408 / 3;
        h = 1024 + (c - 90) * 512 / 3;
    } else if (c <= 102) {
        // A four-frame pulse, 264, 253, 242 and 253 pixels wide. Frame 93 starts it at 4224, just
        // where the growth from 2816 by 1408 arrives.
        constexpr int kW[4] = {4224, 4048, 3872, 4048}, kH[4] = {1536, 1472, 1408, 1472};
        w = kW[(c - 93) % 4];
        h = kH[(c - 93) % 4];
    } else {
        w = 3872 - (c - 103) * 704 / 2;
        h = 1408 - (c - 103) * 256 / 2;
    }
    // The sign shows while the first letter's leading copy does.
    const LetterState lead = LetterAt(0, c);
    // The first letter's rows end at 103, so on frame 104 the sign is drawn with alpha 0.
    const int alpha = lead.shown ? lead.alpha : 0;
    const KezRect source{0, 0, 176, 64};
    GrpDrawSpriteBoxAlpha(320, 248, w / 16, h / 16, alpha, InGameSlot(kSlotBannerSign), &source, layer);
}

}  // namespace

void StartPlayBanner() {
    PlayStartBanner(1);
    auto* work = static_cast<BannerWork*>(
        g_gameTaskList.AddTask(kBannerPriority, 0, 0, PlayBannerTask, nullptr, nullptr));
    if (!work) {
        // Without its task the banner cannot say go: let the round begin at once.
        g_stage.goFlag = 1;
        s_banner.started = 0;
        return;
    }
    // The new number makes any older task end on its next call.
    s_banner.token += 1;
    work->token = s_banner.token;
}

bool PlayStartBanner(int init) {
    Banner& b = s_banner;
    if (init) {
        b.count = 0;
        b.layer = kBannerLayer;
        b.started = 1;
        FieldEvents().RequestSE(kSoundReady);
        return false;
    }
    const int c = b.count;
    if (c >= 14 && c <= 97) DrawEmblem(c, b.layer);
    DrawLetters(c, b.layer);
    DrawClosingSign(c, b.layer);
    if (c == kGoFrame || c == kLastGoFrame) g_stage.goFlag = 1;
    b.count = c + 1;
    // Tested after the increment, so the sound is requested at the end of frame 89, just ahead of
    // the burst that starts on frame 90.
    if (b.count == kGoSoundCount) FieldEvents().RequestSE(kSoundGo);
    if (b.count >= kBannerFrames) {
        b.started = 0;
        return true;
    }
    return false;
}

// Stays at 120 after the banner has ended, until the next set-up clears it.
int StartBannerFrame() {
    return s_banner.count;
}
