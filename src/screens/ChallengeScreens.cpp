/*
 * Runs two screens as small step machines: a map on which a marker climbs from one level's node to
 * the next, and a result that counts the player's bubbles up and then shows a grade. The caller
 * passes a nonzero init once to reset a screen, then 0 on each frame until the answer is 1. A
 * frame first draws from the current step and counters and then moves them on, so what is seen is
 * the state the last call left. Both start the shared screen fade as they finish and keep drawing
 * until it is black.
 */
#include "src/screens/ChallengeScreens.h"

#include <cstdio>
#include <cstring>

#include "src/base/Fonts.h"
#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/ScreenFade.h"
#include "src/base/SixPiecePicture.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/CharacterAnim.h"
#include "src/screens/Rankings.h"
#include "src/screens/RouteMap.h"

// The view offset is fixed at the start and does not scroll. The frame counter runs only after OK
// is pressed and drives both the marker and the start of the fade; the tick runs from the start
// and only paces the glow.
int32_t levelMapLevel = 0;
int32_t levelMapView = 0;
int32_t levelMapStep = 0;
int32_t levelMapFrame = 0;
int32_t levelMapTick = 0;

// The step also says which texts are up; the frame counts within one step, and within one count in
// step 3.
int32_t resultStep = 0;
int32_t resultFrame = 0;
int32_t resultShown = 0;

// Nodes climb 136 pixels at a time, alternating between two columns. The negative ones lie above
// the screen until the view offset brings them down: node 4 at level 3 is drawn at -89 + 300 =
// 211.
const LevelNode kLevelNodePlaces[kLevelNodes] = {{354, 455}, {286, 319}, {354, 183},
                                                 {286, 47},  {354, -89}, {286, -225}};

namespace {

constexpr int kOk = 7;
constexpr int kFadeStyleSweep = 2;

// --- level map -----------------------------------------------------------------------------------

// The route map's pictures (its texture set): links, node markers, state marks, arrows, the
// player's marker, the faces and the fixed font.
enum : int {
    kSlotLink = 19,
    kSlotNode = 18,
    kSlotMark = 20,
    kSlotArrows = 21,
    kSlotMarker = 22,
    kSlotFaces = 23,
    kSlotMapFont = 34,
};
enum : int {
    kLayerMapBackground = 133,
    kLayerLink = 134,
    kLayerArrows = 135,
    kLayerNode = 136,
    kLayerMark = 137,
    kLayerLabel = 138,
    kLayerMarker = 139,
    kLayerFace = 140,
};
constexpr int kViewStep = 100;  // pixels of view offset per level
// The highest level that still has a node above it, since the marker reads the places at level and
// level + 1.
constexpr int kLastLevel = kLevelNodes - 2;
constexpr GrpColor kBright{255, 255, 255};
constexpr GrpColor kDim{128, 128, 128};

void DrawBox(int slot, int x, int y, int w, int h, int alpha, const GrpColor& tint, int layer) {
    // The source has the size of the box, so the picture is drawn unscaled from its top left
    // corner.
    const KezRect source{0, 0, w, h};
    GrpDrawSpriteBoxTint(x, y, w, h, alpha, &tint, slot, &source, layer);
}

// The 16-bit build's map set loads no marks and no arrows: their slots still hold pictures of the
// screen before.
bool HasMarksAndArrows() {
    return !GameIs16Bit();
}

void DrawLevelNodes() {
    for (int i = 0; i < kLevelNodes; ++i) {
        const int x = kLevelNodePlaces[i].x, y = kLevelNodePlaces[i].y + levelMapView;
        // Includes the node the marker is climbing to: at level 0, nodes 0 and 1 are bright.
        const bool reached = i <= levelMapLevel + 1;
        DrawBox(kSlotNode, x, y, 96, 96, 128, reached ? kBright : kDim, kLayerNode);
        // The marks and arrows are glows on black, added to what lies under them.
        if (reached && HasMarksAndArrows()) {
            const KezRect mark{0, 0, 64, 64};
            g_grpRenderState.blend = GRP_BLEND_ADD;
            GrpDrawSprite(x, y, kSlotMark, &mark, kLayerMark);
            g_grpRenderState.blend = GRP_BLEND_NORMAL;
        }
        if (i < kLevelNodes - 1) {
            const LevelNode& next = kLevelNodePlaces[i + 1];
            // y already holds the view offset and next.y does not, so it is added once more before
            // halving. At level 0 the first link lies at (320, 387).
            const int mx = (x + next.x) / 2, my = (y + next.y + levelMapView) / 2;
            const bool bright = i <= levelMapLevel;
            // The link picture leans down to the right, as a right branch of the route map; a link
            // to the right mirrors it. A tinted quad turned over by a negative width would face away
            // and be culled, so the source is mirrored instead.
            const bool rightward = next.x > x;
            const int width = rightward ? -64 : 64;
            const KezRect link = rightward ? KezRect{64, 0, 0, 80} : KezRect{0, 0, 64, 80};
            GrpDrawSpriteBoxTint(mx, my, 64, 80, 128, bright ? &kBright : &kDim, kSlotLink, &link,
                                 kLayerLink);
            if (bright && HasMarksAndArrows()) {
                // Only the link being climbed pulses, between 0 and 128 over 64 ticks; those below
                // it glow steadily.
                const int alpha = i == levelMapLevel ? 64 + SinTable(levelMapTick * 64) / 64 : 128;
                const KezRect arrows{0, 0, 64, 64};
                g_grpRenderState.blend = GRP_BLEND_ADD;
                GrpDrawSpriteBoxAlpha(mx, my, width, 64, alpha, kSlotArrows, &arrows, kLayerArrows);
                g_grpRenderState.blend = GRP_BLEND_NORMAL;
            }
        }
        // The bottom node is the starting point and has no label.
        if (i > 0) {
            char label[8];
            std::snprintf(label, sizeof label, "LV %d", i);
            DrawFontString(x - 64, y - 32, 128, label, kSlotMapFont, kLayerLabel);
        }
    }
}

void DrawLevelMarker() {
    const LevelNode& from = kLevelNodePlaces[levelMapLevel];
    const LevelNode& to = kLevelNodePlaces[levelMapLevel + 1];
    // The counter goes on until the fade starts, so it is capped here to hold the marker on its
    // node if the move is over sooner.
    const int p = levelMapFrame < kLevelMoveFrames ? levelMapFrame : kLevelMoveFrames;
    const int x = from.x + (to.x - from.x) * p / kLevelMoveFrames;
    const int y = from.y + (to.y - from.y) * p / kLevelMoveFrames + levelMapView;
    const KezRect marker{0, 0, 128, 128};
    GrpDrawSpriteBoxAlpha(x, y, 128, 128, 128, kSlotMarker, &marker, kLayerMarker);
    const KezRect face{0, 0, 48, 48};
    // One picture slot per character, counted from the first face.
    GrpDrawSpriteBoxAlpha(x, y, 48, 48, 128, kSlotFaces + RouteCharacterPlace(g_shooter[0].character), &face,
                          kLayerFace);
}

// --- result --------------------------------------------------------------------------------------

enum : int {
    kSlotResultPicture = 0,
    kSlotTitleLeft = 7,
    kSlotTitleRight = 8,
    kSlotResultFont = 9,
    kSlotGrades = 10,
};
enum : int {
    kLayerResultPicture = 51,
    kLayerResultFigure = 52,
    kLayerResultText = 54,
};
enum : int { kSeGrade = 1, kSeCount = 2, kSeStep = 16 };
constexpr int kTitleLeftWidth = 256, kTitleRightWidth = 152, kTitleHeight = 128;
constexpr int kGradeWidth = 72, kGradeHeight = 48, kGradeColumns = 3;
constexpr int kCountEvery = 5;
constexpr int kTextHold = 60;

// The title shrinks from eleven times its size while it rises to its place.
void DrawResultTitle() {
    // After step 0 the title keeps the last frame that step drew, so it does not jump when the
    // frame counter goes back to 0.
    const int f = resultStep == 0 ? resultFrame : kResultTitleFrames - 1;
    // Half way, at f = 50, the title is 6 times its size at y = 210; at f = 100 it is at its own
    // size at y = 100.
    const float scale = 11.0f - 10.0f * static_cast<float>(f) / 100.0f;
    const int y = 320 - 220 * f / 100;
    const int wl = static_cast<int>(kTitleLeftWidth * scale), wr = static_cast<int>(kTitleRightWidth * scale);
    const int h = static_cast<int>(kTitleHeight * scale);
    // The halves have different widths, so the pair is centred as a whole and each half is then
    // placed by its own middle. At full size they run from 116 and meet at 372.
    const int left = 320 - (wl + wr) / 2;
    const KezRect sl{0, 0, kTitleLeftWidth, kTitleHeight}, sr{0, 0, kTitleRightWidth, kTitleHeight};
    GrpDrawSpriteBox(left + wl / 2, y, wl, h, kSlotTitleLeft, &sl, kLayerResultText);
    GrpDrawSpriteBox(left + wl + wr / 2, y, wr, h, kSlotTitleRight, &sr, kLayerResultText);
}

void DrawResultTexts() {
    // Each text is tested with >=, so it stays up through the later steps.
    if (resultStep >= 2) DrawFontString(120, 156, 128, "TOTAL BUBBLES", kSlotResultFont, kLayerResultText);
    if (resultStep >= 3) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", resultShown);
        const int digits = static_cast<int>(std::strlen(count));
        // Moves the start 16 pixels left for each digit to keep the number centred as it gains
        // digits: three digits start at 272.
        DrawFontString(320 - 16 * digits, 204, 128, count, kSlotResultFont, kLayerResultText);
    }
    if (resultStep >= 4) DrawFontString(168, 352, 128, "YOUR LEVEL", kSlotResultFont, kLayerResultText);
    if (resultStep >= 5) {
        // Taken from the full count, not from the number shown. The grades lie three to a row, so
        // g = 4 is the cell at (72, 48).
        const int g = ChallengeGradeOfBubbles(g_shooter[0].shotCounter);
        const int gx = kGradeWidth * (g % kGradeColumns), gy = kGradeHeight * (g / kGradeColumns);
        const KezRect grade{gx, gy, gx + kGradeWidth, gy + kGradeHeight};
        GrpDrawSprite(320, 434, kSlotGrades, &grade, kLayerResultText);
    }
}

void NextResultStep() {
    // Step and frame change together because each step measures its own time from 0.
    resultStep += 1;
    resultFrame = 0;
}

}  // namespace

int RunChallengeLevelScreen(int init) {
    if (init) {
        // Past the last level there is no node to move to; the map shows the last climb.
        const int level = g_stage.depth;
        // Held between 0 and kLastLevel, which keeps both node lookups of the marker inside the
        // table. Depth 2 gives a view of 200 and a climb from y = 383 to 247.
        levelMapLevel = level < 0 ? 0 : level > kLastLevel ? kLastLevel : level;
        levelMapView = kViewStep * levelMapLevel;
        levelMapStep = 0;
        levelMapFrame = 0;
        levelMapTick = 0;
        return 0;
    }
    DrawRouteMapBackground(-192, levelMapView - 528, kLayerMapBackground);
    DrawLevelNodes();
    DrawLevelMarker();
    levelMapTick += 1;
    switch (levelMapStep) {
        case 0:
            // Waits for OK with no time limit.
            if (InputTest(0, kOk)) {
                RequestSE(kSeDecide);
                levelMapStep = 1;
            }
            break;
        case 1:
            levelMapFrame += 1;
            // The fade starts once, on the way out of this step; the last step only waits for it.
            if (levelMapFrame >= kLevelFadeFrames) {
                StartFade(&g_fadeStatus, kFadeStyleSweep);
                levelMapStep = 2;
            }
            break;
        default:
            if (g_fadeStatus == kFadeBlack) return 1;
            break;
    }
    return 0;
}

int RunChallengeResultScreen(int init) {
    if (init) {
        resultStep = 0;
        resultFrame = 0;
        resultShown = 0;
        SetResultAnim(0, 0);
        return 0;
    }
    DrawBackground(kSlotResultPicture, kLayerResultPicture);
    DrawResultAnim(g_shooter[0].character, 0, 320, 340, kLayerResultFigure, 128, 0);
    DrawResultTitle();
    DrawResultTexts();
    const int total = g_shooter[0].shotCounter;
    switch (resultStep) {
        case 0:
            // The figure changes its animation at the moment the title has settled.
            if (++resultFrame >= kResultTitleFrames) {
                NextResultStep();
                SetResultAnim(0, 1);
            }
            break;
        case 1:
            if (++resultFrame >= 100) {
                RequestSE(kSeStep);
                NextResultStep();
            }
            break;
        case 2:
            if (++resultFrame >= kTextHold) NextResultStep();
            break;
        case 3:
            ++resultFrame;
            // One bubble every 5 frames with a sound each, so 12 take 60 frames. The last one also
            // sets the frame to 0, which gives the full hold of 60 after it; with a total of 0 the
            // hold begins at once.
            if (resultShown < total) {
                if (resultFrame >= kCountEvery) {
                    resultShown += 1;
                    resultFrame = 0;
                    RequestSE(kSeCount);
                }
            } else if (resultFrame >= kTextHold) {
                RequestSE(kSeStep);
                NextResultStep();
            }
            break;
        case 4:
            if (++resultFrame >= kTextHold) {
                RequestSE(kSeGrade);
                NextResultStep();
            }
            break;
        case 5:
            // OK is read only in this step, so the count cannot be skipped; without a press the
            // screen leaves on its own after kResultGradeFrames.
            if (InputTest(0, kOk) || ++resultFrame >= kResultGradeFrames) {
                StartFade(&g_fadeStatus, kFadeStyleSweep);
                NextResultStep();
            }
            break;
        default:
            if (g_fadeStatus == kFadeBlack) return 1;
            break;
    }
    return 0;
}
