// The characters as the match shows them: each character's picture sheets in both colourings
// ("player\<c>" and "player\<c>\2p"), laid out as the actor frame lists cut them, and the
// full-screen "naka" pictures of the next-opponent screens and endings.
#include <algorithm>
#include <cmath>
#include <string>

#include "src/play/CharacterArt.h"
#include "tools/sampledata/CharacterNames.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

// Draws simple figures into labelled cells and stores the results per character and colouring.
// GenerateCharacters goes through the picture indices: the first kPicSheetCount are sheets, which
// Sheet lays out and fills through Cell, Figure and Caption, and the later ones are single
// pictures chosen by index. AddPicture turns character, index and colouring into the stored name.
// A last pass paints one full screen per character, named by art number instead of character
// index.
constexpr double kPi = 3.14159265358979323846;

// What each cell of a sheet shows, by picture index 0-8.
const char* const kCellLabels[kPicSheetCount][8] = {
    {"idle 0", "idle 1", "long 0", "long 1"},
    {"turn 0", "turn 1", "turn 2", "turn 3"},
    {"turn 4", "turn 5", "turn 6", "turn 7"},
    {"glad 0", "glad 1", "worry 0", "worry 1"},
    {"hit 0", "hit 1", "small 0", "small 1"},
    {"big 0", "big 1", "big 2", "big 3"},
    {"won 0", "won 1", "lost 0", "lost 1"},
    {"rest 0", "rest 1", "new 0", "new 1", "new 2"},
    {"in 0", "in 1", "in 2", "in 3", "in 4", "in 5", "in 6", "in 7"},
};

// Text that fits the width, at the largest of a few sizes.
void Caption(Picture& p, int cx, int cy, int width, const std::string& text, Rgb ink) {
    // Tries sizes 12 down to 7 and draws the first that fits. Text too wide even at 7 is left out,
    // so nothing spills into the next cell.
    for (int size = 12; size >= 7; --size) {
        if (Picture::TextWidth(size, text) <= width) {
            p.DrawTextCentred(cx, cy, size, text, ink, false);
            return;
        }
    }
}

// A standing figure in the cell: head, body and two arms, the arms raised by the pose (0-7).
void Figure(Picture& p, int x, int y, int w, int h, Rgb colour, int pose) {
    const double cx = x + w / 2.0, feet = y + h - 3;
    // The head never gets a radius under 4, which keeps the eyes visible in narrow cells.
    const double head = std::max(4.0, w * 0.14);
    const double top = y + h * 0.22;
    // The body's tip meets the bottom of the head. Body, head and eyes are painted in that order,
    // since each covers what lies beneath it.
    FillTriangle(p, cx - w * 0.24, feet, cx + w * 0.24, feet, cx, top + head, colour);
    FillDisc(p, cx, top, head, Shade(colour, 130));
    FillDisc(p, cx - head * 0.4, top - head * 0.2, head * 0.22, kWhite);
    FillDisc(p, cx + head * 0.4, top - head * 0.2, head * 0.22, kWhite);
    // Poses wrap at 8 and each step turns the arms by 22.5 degrees, starting 60 degrees below
    // level. Pose 4 gives 90 - 60 = 30 degrees above level, and pose 7 gives 97.5, almost straight
    // up.
    const double lift = (pose % 8) * kPi / 8.0;
    for (int side : {-1, 1}) {
        const double sx = cx + side * w * 0.12, sy = top + head * 1.6;
        // An arm is nine overlapping discs from shoulder to hand, 0.3 of the width long. The sine
        // is subtracted because rows count downwards.
        for (int k = 0; k <= 8; ++k) {
            const double t = k / 8.0;
            FillDisc(p, sx + side * std::cos(lift - kPi / 3) * w * 0.3 * t,
                     sy - std::sin(lift - kPi / 3) * w * 0.3 * t, std::max(1.5, w * 0.03), Shade(colour, 80));
        }
    }
}

// One cell: the character's figure (two for the pair), its name above and the frame below.
void Cell(Picture& p, int x, int y, int w, int h, int character, Rgb colour, int pose,
          const std::string& label) {
    // Character 8 is the pair: two figures at half width, the second in another shade and with its
    // pose counted backwards, so one's arms rise as the other's sink.
    if (character == 8) {
        Figure(p, x + 2, y + h / 4, w / 2 - 2, h * 3 / 4, colour, pose);
        Figure(p, x + w / 2, y + h / 4, w / 2 - 2, h * 3 / 4, Shade(colour, 75), 7 - pose);
    } else {
        Figure(p, x + w / 6, y + h / 8, w * 2 / 3, h * 7 / 8, colour, pose);
    }
    p.FrameRect(x, y, w, h, 1, Shade(colour, 60));
    if (h >= 80) Caption(p, x + w / 2, y + 8, w - 4, kCharacterNames[character], kWhite);
    Caption(p, x + w / 2, y + h - 8, w - 4, label, {255, 240, 150});
}

Picture Sheet(int character, int picture, Rgb colour) {
    const bool helper = picture == kPicHelper;
    const int cellW = helper ? kHelperWidth : kFigureWidth;
    const int cellH = helper ? kHelperHeight : kFigureHeight;
    // The condition covers both tests: helper and intro sheets are four cells across, all others
    // two.
    const int across = helper || picture == kPicIntro ? 4 : 2;
    // Labels missing from a row of the table are null, so the count stops at the first null. The
    // limit of 8 is needed for the full row, which has no null to stop at.
    int cells = 0;
    while (cells < 8 && kCellLabels[picture][cells]) ++cells;
    // Rounded up so that a part-filled row still gets its space: five cells at four across give (5
    // + 3) / 4 = 2 rows, the unused places staying blank.
    const int rows = (cells + across - 1) / across;
    Picture p(static_cast<uint32_t>(cellW * across), static_cast<uint32_t>(cellH * rows));
    for (int i = 0; i < cells; ++i)
        Cell(p, cellW * (i % across), cellH * (i / across), cellW, cellH, character, colour, i + 2 * picture,
             kCellLabels[picture][i]);
    return p;
}

Picture ShatterPicture(int character, Rgb colour) {
    Picture p(kShatterWidth, kShatterHeight);
    Cell(p, 0, 0, kShatterWidth, kShatterHeight, character, colour, 3, "falls apart");
    return p;
}

// Twelve frames of a turning scrap of paper in four looks.
Picture Confetti() {
    Picture p(kConfettiSize * kConfettiFrames, kConfettiSize * kConfettiLooks);
    for (int look = 0; look < kConfettiLooks; ++look)
        for (int f = 0; f < kConfettiFrames; ++f) {
            const double cx = kConfettiSize * f + 8, cy = kConfettiSize * look + 8;
            // The half width follows the turn: 7 at frame 0, 2 at frame 6 when the scrap is
            // edge-on, then wider again. Frame 12 would equal frame 0, so the strip loops without
            // a jump.
            const double half = 2 + 5 * std::fabs(std::cos(f * kPi / kConfettiFrames));
            const Rgb c = WheelColour(2 * look + 1);
            p.FillRect(static_cast<int>(cx - half), static_cast<int>(cy - 3), static_cast<int>(2 * half), 6,
                       c);
        }
    return p;
}

Picture Sparkle() {
    Picture p(kSparkleSize, kSparkleSize);
    FillDiamond(p, 16, 16, 15, {255, 230, 140});
    FillDisc(p, 16, 16, 5, kWhite);
    return p;
}

void AddPicture(SampleSet& set, int character, int index, bool second, const Picture& picture) {
    // The index must have a name, because a std::string cannot be built from null.
    const std::string name = CharacterPictureName(character, index);
    set.AddImage(second ? name + "_2p" : name, picture);
}

void GenerateCharacters(SampleSet& set) {
    for (int c = 0; c < kCharacterCount; ++c) {
        for (bool second : {false, true}) {
            const Rgb colour = second ? Shade(WheelColour(c), 70) : WheelColour(c);
            for (int i = 0; i < kPicSheetCount; ++i) AddPicture(set, c, i, second, Sheet(c, i, colour));
            for (int i = kPicSheetCount; i < CharacterPictureCount(c); ++i) {
                // A character's indices can have gaps, reported as a null name. They are skipped
                // before the name is used as a string.
                if (!CharacterPictureName(c, i)) continue;
                if (i == kPicShatter) {
                    AddPicture(set, c, i, second, ShatterPicture(c, colour));
                } else if (i == kPicConfetti) {
                    AddPicture(set, c, i, second, Confetti());
                } else if (i == kPicSparkle) {
                    AddPicture(set, c, i, second, Sparkle());
                } else {
                    // A named index with no branch above is reported as a failure, so a new kind
                    // of picture needs its own branch here.
                    set.Fail("no picture is drawn for " + std::string(CharacterPictureName(c, i)));
                }
            }
        }
    }
    // The next-opponent pictures, named by art number, in their character's colour.
    for (int c = 0; c < kCharacterCount; ++c) {
        // The art number picks the file name, the caption and the backdrop, while the colour still
        // follows the character index; mixing up the two would show a character in another's
        // colour.
        const int art = CharacterArtNumber(c);
        const Rgb colour = WheelColour(c);
        Picture screen = Backdrop(kArtNames[art], Shade(colour, 60), Shade(colour, 25), art);
        Figure(screen, 220, 120, 200, 320, colour, 4);
        set.AddSixPieceImage("naka" + std::to_string(art), screen);
    }
}

const Registrar kCharacters("characters", GenerateCharacters);

}  // namespace
