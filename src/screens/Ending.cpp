/*
 * Plays the ending frame by frame. RunEnding(1) has SelectEndingPictures choose and load the
 * pictures and StepEnding reset the schedule; each later call plays one frame. Before frame 1140
 * StepEnding draws the picture and its caption; at 1140 it arms DrawEndingPicture, which from the
 * next frame walks endingPictures behind the staff roll. The two share pictureTime and
 * pictureFade: DrawEndingPicture sets both and counts the fade down, while StepEnding counts the
 * time down and turns both into the black shade.
 */
#include "src/screens/Ending.h"

#include <algorithm>

#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/TextureSets.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/StageBG.h"
#include "src/screens/RouteMap.h"

int32_t endingFrame = 0;
int32_t pictureLeft = 0;
int32_t pictureTime = 0;
int32_t pictureFade = 0;
int32_t pictureIndex = 0;
int32_t pictureFlag = 0;
int32_t endingCpu = 0;
int32_t endingLayer = kEndingLayer;
int32_t endingFinalPicture = 0;
int32_t endingPictureCount = 0;
int32_t endingPictures[kEndingCpuPictures] = {};
int16_t captionAlpha[kEndingCaptionGlyphs] = {};

namespace {

constexpr int kCancel = 8;
constexpr int kPuzzleRouteSteps = 6;
constexpr int kFirstPuzzleEnding = 10;  // the ending of area 20; the last row holds areas 20-26
constexpr int kPuzzleEndingArea = 20;
constexpr int kLastEnding = 16;

// Slots of the ending's own pictures.
enum : int { kSlotPicture = 0, kSlotLogo = 16, kSlotComment = 17 };
// Cells lie 32 pixels apart on a sheet, eight to a row, but only the left 27 pixels of a cell are
// drawn.
constexpr int kGlyphWidth = 27, kGlyphHeight = 32, kGlyphPitch = 32;

int pictureCounter = 0;  // the next entry of endingPictures

// Rounds down for negative values too: -1 gives -1 and -17 gives -2. Plain division would map -15
// to 15 all to 0, so a scrolling line would hang for a moment at the screen's top edge.
constexpr int FloorDiv16(int v) {
    return v >= 0 ? v / 16 : -((15 - v) / 16);
}

// The whole screen darkened toward black (alpha 128 black). The 16-bit build cannot blend: it
// closes bars over the screen as far instead.
void DrawShade(int alpha, int layer) {
    if (alpha <= 0) return;
    const GrpColor black{0, 0, 0};
    if (GameIs16Bit()) {
        GrpDrawBarWipe(alpha, &black, layer);
        return;
    }
    const KezRect screen{0, 0, 640, 480};
    GrpFillRect(&screen, alpha, &black, layer);
}

// The node reached from `node` by its branch, a branch never set counting as the left one.
int NextRouteNode(int node) {
    const RouteNode& n = g_routeNodes[node];
    return n.branch == 1 ? n.right : n.left;
}

void DrawPicture(int layer) {
    struct Piece {
        int16_t x, y, width, height;
    };
    // CPU BATTLE: six pieces, 640 x 288 at the top; 1P PUZZLE: four, 312 x 416 on the left.
    static constexpr Piece kCpuPieces[] = {{128, 160, 256, 256}, {384, 160, 256, 256}, {576, 160, 128, 256},
                                           {128, 304, 256, 32},  {384, 304, 256, 32},  {576, 304, 128, 32}};
    static constexpr Piece kPuzzlePieces[] = {
        {136, 160, 256, 256}, {292, 160, 56, 256}, {136, 368, 256, 160}, {292, 368, 56, 160}};
    const Piece* pieces = endingCpu ? kCpuPieces : kPuzzlePieces;
    const int count = endingCpu ? 6 : 4;
    for (int i = 0; i < count; ++i) {
        const KezRect source{0, 0, pieces[i].width, pieces[i].height};
        // Piece i comes from slot i, so the order of the tables must match the loaded slots. At
        // most six are used, because the font sheets begin at slot 6.
        GrpDrawSprite(pieces[i].x, pieces[i].y, kSlotPicture + i, &source, layer);
    }
}

// The caption typed in glyph by glyph beside the picture.
void DrawCaption(int layer) {
    const EndingText* caption =
        &kEndingCaptions[std::clamp(static_cast<int>(endingFinalPicture), 0, kLastEnding)];
    const int x0 = endingCpu ? 26 : 336, y0 = endingCpu ? 336 : 64;
    int k = 0;
    for (int i = 0; i < caption->count; ++i) {
        const EndingLine& line = caption->lines[i];
        int x = 16 * x0;
        const int y = 16 * (y0 + kGlyphPitch * line.row);
        for (const int16_t* c = line.codes; *c >= 0 && k < kEndingCaptionGlyphs; ++c, ++k) {
            // The alpha moves on by 2 each time the caption is drawn, so DrawCaption must run once
            // a frame. k runs on across the lines, and spaces take a turn as well.
            captionAlpha[k] = static_cast<int16_t>(std::min(captionAlpha[k] + 2, 128));
            // A glyph still at alpha 0 or below is not drawn but returns its advance, so the later
            // ones already stand in their final places.
            x += DrawEndingGlyph(x, y, layer, captionAlpha[k], *c, line.kind);
        }
    }
}

void DrawRoll(int layer, int frame) {
    // The scroll runs from -8192, which puts row 0 at y 512 below the screen, to 72704 at frame
    // 9000, and then stays there. The largest product, 7860 * 80896, still fits in 32 bits.
    const int scroll = std::min(frame - kEndingPictureFrames, static_cast<int>(kEndingRollFrames)) * 80896 /
                           kEndingRollFrames -
                       8192;
    // The advance must equal what DrawEndingGlyph returns for this kind, or the centring is off:
    // five glyphs take 1600 of 10240, so they start at 4320, pixel 270.
    constexpr int kRollKind = 2, kRollAdvance = 320;
    for (int i = 0; i < kStaffRoll.count; ++i) {
        const EndingLine& line = kStaffRoll.lines[i];
        const int y = line.row * 512 - scroll;
        if (y <= -512 || y >= 8192) continue;
        // Centred by the advance the glyphs are drawn with.
        int x = line.x < 0 ? (10240 - kRollAdvance * EndingLineLength(line)) / 2 : 16 * line.x;
        for (const int16_t* c = line.codes; *c >= 0; ++c)
            x += DrawEndingGlyph(x, y, layer, 128, *c, kRollKind);
    }
    // The logo comes to rest in the middle as the roll ends, then fades with the last frames.
    constexpr int kLogoRollY = 72704 + 16 * 240;
    constexpr int kFadeFrom = kEndingFrames - 120;
    // Full until frame 9180, then down over 120 frames to 1 at frame 9299.
    const int alpha = frame < kFadeFrom ? 128 : (kEndingFrames - frame) * 128 / 120;
    const int y = FloorDiv16(kLogoRollY - scroll);
    if (alpha <= 0 || y <= -64 || y >= 544) return;
    const KezRect logo{0, 0, 160, 56};
    GrpDrawSpriteAlpha(alpha, kSlotLogo, 320.0f, static_cast<float>(y), &logo, layer);
    if (!endingCpu) {
        const KezRect comment{0, 0, 100, 25};
        GrpDrawSpriteAlpha(alpha, kSlotComment, 320.0f, static_cast<float>(y + 64), &comment, layer);
    }
}

}  // namespace

int DecodeEndingGlyph(int code, int* slot, int* left, int* top) {
    if (code <= 0) return 0;
    // Code 33 gives row 2, column 1 and bit 3 clear: slot 6, left 32, top 64. Code 58 gives row 3,
    // column 2 and bit 3 set: slot 7, left 64, top 96.
    const int row = (code / 16) % 16 + 13 * ((code / 256) % 4);
    // Rows past the ten sheets would read the logo or the backgrounds loaded after them.
    if (row >= kEndingFontRows) return 0;
    *slot = kEndingFontFirstSlot + 2 * (row / 8) + ((code & 8) ? 1 : 0);
    *left = kGlyphPitch * (code % 8);
    *top = kGlyphPitch * (row % 8);
    return 1;
}

int DrawEndingGlyph(int x, int y, int layer, int alpha, int code, int kind) {
    int slot = 0, left = 0, top = 0;
    if (alpha > 0 && DecodeEndingGlyph(code, &slot, &left, &top)) {
        const KezRect source{left, top, left + kGlyphWidth, top + kGlyphHeight};
        GrpDrawSpriteAlpha(alpha, slot, static_cast<float>(FloorDiv16(x)) + kGlyphWidth / 2.0f,
                           static_cast<float>(FloorDiv16(y)) + kGlyphHeight / 2.0f, &source, layer);
    }
    return kind == 1 ? 224 : kind == 2 ? 320 : 432;
}

int SelectEndingPictures() {
    endingPictureCount = 0;
    switch (g_stage.gameType) {
        case kGameCpuBattle:
            for (int i = 0; i < kEndingCpuPictures; ++i) endingPictures[endingPictureCount++] = i;
            endingFinalPicture = std::clamp(static_cast<int>(g_shooter[0].character), 0, 9);
            break;
        case kGame1PPuzzle: {
            int node = 0;
            for (int step = 0; step < kPuzzleRouteSteps; ++step) {
                // The step is taken before the area is recorded, so the starting node is not
                // shown. A branch leading past the node table ends the road early, leaving fewer
                // than six backgrounds.
                node = NextRouteNode(node);
                if (node >= kRouteNodeCount) break;
                endingPictures[endingPictureCount++] = g_routeNodes[node].area;
            }
            const int last = endingPictureCount ? endingPictures[endingPictureCount - 1] : 0;
            // Areas 20 to 26 map to pictures 10 to 16; an earlier last area, or an empty road,
            // falls back to picture 10.
            endingFinalPicture = last >= kPuzzleEndingArea ? std::min(last - kFirstPuzzleEnding, kLastEnding)
                                                           : kFirstPuzzleEnding;
            break;
        }
        default:
            return -1;
    }
    return LoadEndingTextures(endingFinalPicture, endingPictureCount, endingPictures, LoadStageBG) ? 0 : -1;
}

int DrawEndingPicture(int init) {
    if (init) {
        endingCpu = g_stage.gameType == kGameCpuBattle;
        pictureCounter = 0;
        pictureLeft = endingPictureCount;
        return 0;
    }
    // pictureLeft falls as pictureCounter rises, so the index stays below endingPictureCount.
    if (pictureTime <= 0 && pictureLeft > 0) {
        pictureLeft -= 1;
        pictureIndex = endingPictures[pictureCounter++];
        g_stage.frameCounter = 0;
        pictureFade = kEndingPictureFade;
        pictureTime += endingCpu ? kEndingCpuPictureTime : kEndingPuzzlePictureTime;
        if (!InitStageBG(pictureIndex)) return -1;
    }
    if (pictureTime <= 0) {
        pictureFlag = 0;
        return 1;
    }
    DrawStageBG();
    if (pictureFade > 0) pictureFade -= 1;
    return 0;
}

int StepEnding(int init) {
    if (init) {
        endingLayer = kEndingLayer;
        endingFrame = 0;
        pictureFlag = 0;
        pictureFade = 0;
        pictureTime = 0;
        // With 2 added a frame, glyph k first shows at frame 150 + 6k and is fully opaque 63
        // frames later. Changing these numbers means changing the sum in CaptionsFit too.
        for (int k = 0; k < kEndingCaptionGlyphs; ++k) captionAlpha[k] = static_cast<int16_t>(-300 - 12 * k);
        return 0;
    }
    if (endingFrame >= kEndingPictureFrames && pictureTime > 0) pictureTime -= 1;
    if (endingFrame == kEndingPictureFrames) {
        DrawEndingPicture(1);
        pictureFlag = 1;
    }
    // A new background clears over its first 120 frames and darkens over its last 120. While
    // pictureTime is 0, as before frame 1140 and after the last background, the shade is full
    // black, and the picture or the roll is drawn after it.
    if (pictureFade > 0)
        DrawShade(pictureFade * 128 / kEndingPictureFade, endingLayer);
    else if (pictureTime < kEndingPictureFade)
        DrawShade((kEndingPictureFade - pictureTime) * 128 / kEndingPictureFade, endingLayer);
    DrawStaffRoll(endingLayer, endingFrame);
    endingFrame += 1;
    return endingFrame >= kEndingFrames ? 1 : 0;
}

void DrawStaffRoll(int layer, int frame) {
    if (frame >= kEndingPictureFrames) {
        DrawRoll(layer, frame);
        return;
    }
    DrawPicture(layer);
    DrawCaption(layer);
    // Drawn last, so it covers picture and caption alike: 128 at frame 0 down to 1 at 299, then
    // from 0 at frame 840 back up to 128 just before the roll begins.
    if (frame < 300)
        DrawShade(128 - 128 * frame / 300, layer);
    else if (frame >= 840)
        DrawShade((128 * frame - 145920) / 300 + 128, layer);
}

int RunEnding(int init) {
    if (init) {
        // Has to come before SelectEndingPictures, which loads the new textures.
        GrpReleaseAllTextures();
        endingFrame = pictureLeft = pictureTime = pictureFade = pictureIndex = pictureFlag = 0;
        endingCpu = g_stage.gameType == kGameCpuBattle;
        endingFinalPicture = 0;
        pictureCounter = 0;
        if (SelectEndingPictures() < 0) return -1;
        StepEnding(1);
        return 0;
    }
    // Runs before StepEnding so that a background started in this frame already has its fade and
    // time set when the shade is worked out. Only a failure stops the ending here; a return of 1
    // just means the roll goes on over black.
    if (pictureFlag && DrawEndingPicture(0) < 0) return -1;
    const int r = StepEnding(0);
    if (r != 0) return r;
    return InputTest(0, kCancel) ? 1 : 0;
}
