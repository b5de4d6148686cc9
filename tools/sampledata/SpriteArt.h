// Drawing helpers for the generated game art: text fitted into boxes, the bubbles, sprite sheets
// of numbered cells, labelled panels and full-screen backdrops. Black is the colour key, so
// keyed pictures keep black for what must not show and never use it for what must.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sampledata/Picture.h"
#include "tools/sampledata/SampleData.h"

namespace sampledata::art {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// a with percent of b mixed in (0: a, 100: b), each channel rounded down.
Rgb Mix(Rgb a, Rgb b, int percent);
// c brightened (percent > 100) or darkened, never to pure black.
Rgb Shade(Rgb c, int percent);
// Colour i of a fixed wheel of clearly different, non-black colours.
Rgb WheelColour(int i);

// The text rendered on black and cropped to its ink, at the largest size up to maxSize whose
// ink fits w x h; an empty picture when nothing fits. Hard-edged unless smooth.
Picture Ink(const std::string& text, int maxSize, int w, int h, Rgb colour, bool smooth = false);
// The source over the target with its black pixels left out.
void BlitKeyed(Picture& target, const Picture& source, int x, int y);
// Text centred in the box.
void Label(Picture& target, int x, int y, int w, int h, const std::string& text, Rgb colour, int maxSize = 24,
           bool smooth = false);

void FillDisc(Picture& p, double cx, double cy, double r, Rgb c);
void FillRing(Picture& p, double cx, double cy, double outer, double inner, Rgb c);
// A square standing on a corner, r from the centre to each corner.
void FillDiamond(Picture& p, double cx, double cy, double r, Rgb c);
// A triangle given by its corners (filled by half-plane tests).
void FillTriangle(Picture& p, double ax, double ay, double bx, double by, double cx, double cy, Rgb c);

// The eight bubble colours in the order of the game's colour kinds (0 black, 1 blue, 2 green,
// 3 orange, 4 red, 5 white, 6 yellow, 7 purple) and grey (8); each has a mark of its own so that
// the colours tell apart without colour sight.
enum { kBubbleColours = 8, kBubbleGrey = 8 };
Rgb BubbleColour(int colour);
// Art numbers in picture names run in the alphabetical order of the colour names (black, blue,
// green, orange, purple, red, white, yellow): art number -> colour kind.
int ColourOfArtNumber(int art);
// A shaded sphere with its colour's mark; shine 0 plain, 1-5 a glint moving across.
void DrawBubble(Picture& p, double cx, double cy, double r, int colour, int shine = 0);

// A sheet of cells, each a rounded panel in its own colour with its number, on black; the title
// goes on the first cell when it fits.
Picture CellSheet(int w, int h, int cellW, int cellH, const std::string& title, Rgb tint);
// One sprite: a panel with a border and the label; keyed leaves a black margin round it.
Picture Panel(int w, int h, const std::string& label, Rgb colour, bool keyed);
// Words as a picture: the text on a backing strip (keyed: on black).
Picture TextStrip(int w, int h, const std::string& text, Rgb ink, Rgb backing, bool keyed);
// A full-screen 640 x 480 backdrop: a gradient with a soft pattern and the title.
Picture Backdrop(const std::string& title, Rgb top, Rgb bottom, int pattern);
// A keyed full-screen frame: a border band round a black (clear) middle, with the title.
Picture FrameOverlay(const std::string& title, Rgb band, int thickness);

// The six pieces of a 640 x 480 picture as the game draws them (the grid starts 16 rows above
// the screen), top row first.
std::vector<Picture> SixPieces(const Picture& screen);
// The six pieces as "<prefix><first>" .. "<prefix><first + 5>".
void AddSixPieces(SampleSet& set, const std::string& prefix, int first, const Picture& screen);
// A picture cut at every 256 columns, as the wide pictures are stored in consecutive slots.
std::vector<Picture> Columns256(const Picture& wide);
// Those columns as "<prefix><first>", "<prefix><first + 1>" ...
void AddColumns(SampleSet& set, const std::string& prefix, int first, const Picture& wide);

}  // namespace sampledata::art
