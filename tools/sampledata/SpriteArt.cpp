/*
 * Paints generated pictures pixel by pixel from a few filled shapes, shaded spheres and fitted
 * text. Text takes one path: Ink renders it on black and crops it, then BlitKeyed copies the
 * non-black pixels, so whatever is drawn must already be on the target before its label. Sheets,
 * panels and backdrops layer the shapes from back to front and put the words on last. The cutting
 * functions at the end split finished pictures into pieces and add them to a SampleSet under
 * consecutive numbers. No state is kept between calls; the colour tables are constant.
 */
#include "tools/sampledata/SpriteArt.h"

#include <algorithm>
#include <cmath>

namespace sampledata::art {

namespace {

// Clamping comes before the cast because converting an out-of-range double to uint8_t is
// undefined. The fraction is dropped, so 254.9 gives 254.
uint8_t Clamp255(double v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

bool IsBlack(Rgb c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

// Moves pure black to the nearest grey, which looks the same but still counts as ink for InkBox
// and BlitKeyed.
Rgb NotBlack(Rgb c) {
    return IsBlack(c) ? Rgb{1, 1, 1} : c;
}

Rgb MixFraction(Rgb a, Rgb b, double t) {
    return Rgb{Clamp255(a.r + (b.r - a.r) * t), Clamp255(a.g + (b.g - a.g) * t),
               Clamp255(a.b + (b.b - a.b) * t)};
}

// The bounding box of the non-black pixels; false when there are none.
bool InkBox(const Picture& p, int* x0, int* y0, int* x1, int* y1) {
    *x0 = static_cast<int>(p.Width());
    *y0 = static_cast<int>(p.Height());
    *x1 = *y1 = -1;
    for (uint32_t y = 0; y < p.Height(); ++y)
        for (uint32_t x = 0; x < p.Width(); ++x) {
            if (IsBlack(p.Get(x, y))) continue;
            *x0 = std::min(*x0, static_cast<int>(x));
            *x1 = std::max(*x1, static_cast<int>(x));
            *y0 = std::min(*y0, static_cast<int>(y));
            *y1 = std::max(*y1, static_cast<int>(y));
        }
    // The box starts inside out, with the right edge at -1, so a right edge still negative means
    // that no pixel was found. Both corners are inclusive.
    return *x1 >= 0;
}

// A rectangle with its corners cut by `cut` pixels.
void FillRounded(Picture& p, int x, int y, int w, int h, int cut, Rgb c) {
    for (int row = 0; row < h; ++row) {
        // The inset shrinks by one pixel per row away from the top and bottom edges. With cut 3
        // and h 10, rows 0 to 3 are inset by 3, 2, 1 and 0, and row 9 by 3 again.
        const int edge = std::max({0, cut - row, cut - (h - 1 - row)});
        p.FillRect(x + edge, y + row, w - 2 * edge, 1, c);
    }
}

void FillBox(Picture& p, double x0, double y0, double x1, double y1, Rgb c) {
    // Rounds the edges rather than the size, so boxes that share a coordinate meet without a gap.
    // The size is held to at least one pixel, which keeps thin marks visible on small bubbles.
    const int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(y0));
    p.FillRect(left, top, std::max(1, static_cast<int>(std::lround(x1)) - left),
               std::max(1, static_cast<int>(std::lround(y1)) - top), c);
}

// The mark of a bubble colour, about (cx, cy), s its half size.
void DrawMark(Picture& p, int colour, double cx, double cy, double s, Rgb c) {
    switch (colour) {
        case 0:  // ring
            FillRing(p, cx, cy, s, s * 0.55, c);
            break;
        case 1:  // dot
            FillDisc(p, cx, cy, s * 0.7, c);
            break;
        case 2:  // triangle
            FillTriangle(p, cx, cy - s, cx + s, cy + s * 0.8, cx - s, cy + s * 0.8, c);
            break;
        case 3:  // square
            FillBox(p, cx - s * 0.75, cy - s * 0.75, cx + s * 0.75, cy + s * 0.75, c);
            break;
        case 4:  // diamond
            FillDiamond(p, cx, cy, s, c);
            break;
        case 5:  // cross
            FillBox(p, cx - s, cy - s * 0.3, cx + s, cy + s * 0.3, c);
            FillBox(p, cx - s * 0.3, cy - s, cx + s * 0.3, cy + s, c);
            break;
        case 6:  // star: two triangles
            FillTriangle(p, cx, cy - s, cx + s * 0.9, cy + s * 0.55, cx - s * 0.9, cy + s * 0.55, c);
            FillTriangle(p, cx, cy + s, cx + s * 0.9, cy - s * 0.55, cx - s * 0.9, cy - s * 0.55, c);
            break;
        case 7:  // bar
            FillBox(p, cx - s, cy - s * 0.35, cx + s, cy + s * 0.35, c);
            break;
        default:
            break;
    }
}

}  // namespace

// Works in whole numbers: 10 and 20 at 25 percent give 1250 / 100 = 12. The result is cast without
// clamping, so percent has to stay within 0 to 100.
Rgb Mix(Rgb a, Rgb b, int percent) {
    auto channel = [percent](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>((x * (100 - percent) + y * percent) / 100);
    };
    return Rgb{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Channels saturate one by one: 200 at 130 percent would be 260 and becomes 255, which can shift
// the hue of bright colours.
Rgb Shade(Rgb c, int percent) {
    return NotBlack(Rgb{Clamp255(c.r * percent / 100.0), Clamp255(c.g * percent / 100.0),
                        Clamp255(c.b * percent / 100.0)});
}

Rgb WheelColour(int i) {
    static constexpr Rgb kWheel[12] = {
        {230, 70, 70},  {240, 150, 40}, {230, 210, 50}, {120, 200, 60}, {40, 180, 120},  {40, 180, 200},
        {60, 120, 230}, {110, 80, 220}, {180, 70, 210}, {220, 70, 150}, {150, 150, 160}, {200, 160, 110},
    };
    // The second remainder brings negative numbers into range, as % keeps the sign in C++: -1
    // gives -1, then 11.
    return kWheel[((i % 12) + 12) % 12];
}

Picture Ink(const std::string& text, int maxSize, int w, int h, Rgb colour, bool smooth) {
    // Text grows with its size: start near the size whose advance fits and whose capitals fill
    // the height, then step down until the ink itself fits.
    const int full = Picture::TextWidth(maxSize, text);
    if (full <= 0 || w <= 0 || h <= 0) return Picture(0, 0);
    // For maxSize 24, a 50 x 20 box and text 100 wide at size 24, the three limits are 24, 13 and
    // 32, so the search starts at 13.
    const int start = std::min({maxSize, maxSize * (w + 2) / full + 1, h * 3 / 2 + 2});
    // Sizes below 5 are not tried; text still too large at 5 yields the empty picture.
    for (int size = start; size >= 5; --size) {
        const int advance = Picture::TextWidth(size, text);
        if (advance <= 0) break;
        // The canvas is wider than the advance by twice the size, leaving room for ink that
        // reaches beyond it; ink cut off here would be measured too small.
        Picture canvas(static_cast<uint32_t>(advance + 2 * size), static_cast<uint32_t>(2 * size));
        canvas.DrawText(size, size / 4, size, text, NotBlack(colour), smooth);
        int x0, y0, x1, y1;
        // Text without ink, such as spaces, will not gain any at a smaller size, so the search
        // ends.
        if (!InkBox(canvas, &x0, &y0, &x1, &y1)) break;
        if (x1 - x0 + 1 <= w && y1 - y0 + 1 <= h)
            return canvas.Crop(x0, y0, static_cast<uint32_t>(x1 - x0 + 1),
                               static_cast<uint32_t>(y1 - y0 + 1));
    }
    return Picture(0, 0);
}

// Positions are passed to Picture::Set as they come, with no clipping done here.
void BlitKeyed(Picture& target, const Picture& source, int x, int y) {
    for (uint32_t sy = 0; sy < source.Height(); ++sy)
        for (uint32_t sx = 0; sx < source.Width(); ++sx) {
            const Rgb c = source.Get(sx, sy);
            if (!IsBlack(c)) target.Set(x + static_cast<int>(sx), y + static_cast<int>(sy), c);
        }
}

void Label(Picture& target, int x, int y, int w, int h, const std::string& text, Rgb colour, int maxSize,
           bool smooth) {
    // Centring uses the ink's own box, not the font's line, so text without descenders sits in the
    // true middle. When nothing fits, the ink is 0 x 0 and the target stays unchanged.
    const Picture ink = Ink(text, maxSize, w, h, colour, smooth);
    BlitKeyed(target, ink, x + (w - static_cast<int>(ink.Width())) / 2,
              y + (h - static_cast<int>(ink.Height())) / 2);
}

void FillDisc(Picture& p, double cx, double cy, double r, Rgb c) {
    // A negative inner radius switches off the hole test.
    FillRing(p, cx, cy, r, -1.0, c);
}

void FillRing(Picture& p, double cx, double cy, double outer, double inner, Rgb c) {
    for (int y = static_cast<int>(std::floor(cy - outer)); y <= static_cast<int>(std::ceil(cy + outer)); ++y)
        for (int x = static_cast<int>(std::floor(cx - outer)); x <= static_cast<int>(std::ceil(cx + outer));
             ++x) {
            // Distances are measured from pixel centres, hence the 0.5, and compared squared to
            // spare a square root. A disc of radius 1 about (2, 2) fills the four pixels from (1,
            // 1) to (2, 2), whose centres lie at a squared distance of 0.5.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d2 = dx * dx + dy * dy;
            if (d2 <= outer * outer && (inner < 0 || d2 >= inner * inner)) p.Set(x, y, c);
        }
}

void FillDiamond(Picture& p, double cx, double cy, double r, Rgb c) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
            if (std::abs(x + 0.5 - cx) + std::abs(y + 0.5 - cy) <= r) p.Set(x, y, c);
}

void FillTriangle(Picture& p, double ax, double ay, double bx, double by, double cx, double cy, Rgb c) {
    const int x0 = static_cast<int>(std::floor(std::min({ax, bx, cx})));
    const int x1 = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
    const int y0 = static_cast<int>(std::floor(std::min({ay, by, cy})));
    const int y1 = static_cast<int>(std::ceil(std::max({ay, by, cy})));
    // The sign of this cross product tells on which side of the line from p to q the point lies;
    // zero means on it.
    auto side = [](double px, double py, double qx, double qy, double x, double y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d1 = side(ax, ay, bx, by, px, py), d2 = side(bx, by, cx, cy, px, py),
                         d3 = side(cx, cy, ax, ay, px, py);
            // Accepting all signs of either kind lets callers give the corners clockwise or
            // anticlockwise. Zero passes both tests, so pixel centres exactly on an edge are
            // filled.
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) p.Set(x, y, c);
        }
}

Rgb BubbleColour(int colour) {
    static constexpr Rgb kColours[9] = {
        {72, 72, 88},    {40, 100, 235}, {40, 185, 60},  {250, 140, 30},  {225, 40, 45},
        {235, 235, 240}, {245, 215, 40}, {155, 60, 205}, {150, 150, 150},
    };
    // Out-of-range numbers take the nearest end: -1 gives black, 12 gives grey.
    return kColours[std::clamp(colour, 0, 8)];
}

int ColourOfArtNumber(int art) {
    // Art 4 is purple, which is colour kind 7; from there on the two orders differ, until grey is
    // 8 in both.
    static constexpr int kColourOfArt[9] = {0, 1, 2, 3, 7, 4, 5, 6, 8};
    return kColourOfArt[std::clamp(art, 0, 8)];
}

void DrawBubble(Picture& p, double cx, double cy, double r, int colour, int shine) {
    const Rgb body = BubbleColour(colour);
    // Light from the upper left, towards the viewer.
    const double lx = -0.45, ly = -0.6, lz = 0.66;
    for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r)); ++y)
        for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r)); ++x) {
            // Position on the disc in units of the radius, so r must be above zero. Together with
            // nz below it forms the sphere's unit normal, and the test on d2 keeps the square
            // root's argument from going negative.
            const double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r, d2 = nx * nx + ny * ny;
            if (d2 > 1.0) continue;
            const double nz = std::sqrt(1.0 - d2);
            const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
            // The highlight halfway between the light and the viewer.
            const double highlight = std::pow(std::max(0.0, nx * -0.24 + ny * -0.32 + nz * 0.92), 24.0);
            // Brightness runs from 0.45 on the side turned away to about 1.15 facing the light, so
            // the clamps below are needed for bright bodies.
            const double light = 0.45 + 0.7 * diffuse;
            Rgb c{Clamp255(body.r * light + 255 * highlight * 0.8),
                  Clamp255(body.g * light + 255 * highlight * 0.8),
                  Clamp255(body.b * light + 255 * highlight * 0.8)};
            // 0.86 is a squared distance, so the rim is roughly the outer 7 percent of the radius.
            if (d2 > 0.86) c = Shade(c, 70);  // a darker rim
            p.Set(x, y, NotBlack(c));
        }
    // Grey has no mark. The mark goes on after the shading, which would otherwise paint over it.
    if (colour < kBubbleColours) {
        // White and yellow bodies need a dark mark to stand out.
        const bool light = colour == 5 || colour == 6;
        DrawMark(p, colour, cx, cy + r * 0.05, r * 0.42, light ? Rgb{60, 60, 70} : Rgb{250, 250, 250});
    }
    if (shine > 0) {
        // The glint runs down the diagonal: shine 1 puts it 0.4 r up and left of the centre, 3 on
        // the centre, 5 as far down and right.
        const double t = shine / 6.0;
        FillDisc(p, cx - r * 0.6 + r * 1.2 * t, cy - r * 0.6 + r * 1.2 * t, std::max(1.0, r * 0.22), kWhite);
    }
}

Picture CellSheet(int w, int h, int cellW, int cellH, const std::string& title, Rgb tint) {
    Picture p(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    // At least one cell is drawn even when the cell is larger than the sheet. Cell sizes must not
    // be zero, and columns or rows left over at the right and bottom get no cell.
    const int columns = std::max(1, w / cellW), rows = std::max(1, h / cellH);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            const Rgb face = MixFraction(tint, WheelColour(i), 0.35);
            const int x = c * cellW, y = r * cellH;
            const int cut = std::min(cellW, cellH) / 6;
            // The brighter panel goes first and the face, one pixel further in, covers all but its
            // edge. The one-pixel inset keeps neighbouring cells two pixels apart.
            FillRounded(p, x + 1, y + 1, cellW - 2, cellH - 2, cut, Shade(face, 130));
            FillRounded(p, x + 2, y + 2, cellW - 4, cellH - 4, cut, face);
            // The title gets the upper half of cell 0, a 26 x 13 box in a 32 x 32 cell. Ink
            // narrower than 12 pixels counts as not fitting, and the cell then shows its number
            // like the others.
            const Picture name = i == 0 ? Ink(title, 16, cellW - 6, (cellH - 6) / 2, kWhite) : Picture(0, 0);
            if (name.Width() >= 12) {
                BlitKeyed(p, name, x + (cellW - static_cast<int>(name.Width())) / 2, y + 3);
                Label(p, x + 3, y + cellH / 2, cellW - 6, cellH / 2 - 3, "0", kWhite, 14);
            } else {
                Label(p, x + 3, y + 3, cellW - 6, cellH - 6, std::to_string(i), kWhite, 14);
            }
        }
    return p;
}

Picture Panel(int w, int h, const std::string& label, Rgb colour, bool keyed) {
    Picture p(static_cast<uint32_t>(w), static_cast<uint32_t>(h), keyed ? kBlack : Shade(colour, 60));
    const int m = keyed ? 1 : 0;
    // A keyed 96 x 128 panel gets corners cut by 12 and a border of 4, which leaves 76 x 108 for
    // the label. Unkeyed panels have square corners and reach the picture's edges.
    const int cut = keyed ? std::min(w, h) / 8 : 0;
    FillRounded(p, m, m, w - 2 * m, h - 2 * m, cut, Shade(colour, 135));
    const int border = std::max(1, std::min(w, h) / 24);
    FillRounded(p, m + border, m + border, w - 2 * (m + border), h - 2 * (m + border), cut, colour);
    Label(p, m + 2 * border, m + 2 * border, w - 4 * (m + border), h - 4 * (m + border), label, kWhite, 24,
          !keyed);
    return p;
}

Picture TextStrip(int w, int h, const std::string& text, Rgb ink, Rgb backing, bool keyed) {
    Picture p(static_cast<uint32_t>(w), static_cast<uint32_t>(h), keyed ? kBlack : backing);
    // Four pixels stay free at either side and two above and below; the words start at the left
    // margin. If they do not fit, the bare strip is returned.
    const Picture words = Ink(text, h - 2, w - 8, h - 4, ink, !keyed);
    BlitKeyed(p, words, 4, (h - static_cast<int>(words.Height())) / 2);
    return p;
}

Picture Backdrop(const std::string& title, Rgb top, Rgb bottom, int pattern) {
    Picture p(640, 480);
    p.VerticalGradient(NotBlack(top), NotBlack(bottom));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool on = false;
            // Numbers from 4 on repeat the patterns, so 5 draws the same discs as 1.
            switch (pattern % 4) {
                case 0:
                    on = (x + y) / 24 % 2 == 0;
                    break;
                case 1:
                    on = std::hypot(x % 80 - 40, y % 80 - 40) < 18;
                    break;
                case 2:
                    on = (x / 40 + y / 40) % 2 == 0;
                    break;
                default:
                    on = y / 12 % 3 == 0;
                    break;
            }
            // Brightens the gradient already there, so the gradient must come first; the title
            // follows so that the pattern does not cross it.
            if (on) p.Set(x, y, Shade(p.Get(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), 115));
        }
    Label(p, 40, 180, 560, 120, title, kWhite, 64, true);
    return p;
}

Picture FrameOverlay(const std::string& title, Rgb band, int thickness) {
    Picture p(640, 480);
    for (int i = 0; i < thickness; ++i) {
        // Rings lighten from the edge inwards: at thickness 24 the outermost is at 70 percent,
        // ring 12 at 100 and ring 23 at 127.
        const Rgb c = Shade(band, 70 + 60 * i / std::max(1, thickness));
        p.FrameRect(i, i, 640 - 2 * i, 480 - 2 * i, 1, c);
    }
    // With a thickness of 4 or less the box has no height and the title is left out.
    Label(p, thickness, 2, 640 - 2 * thickness, thickness - 4, title, kWhite, 24);
    return p;
}

std::vector<Picture> SixPieces(const Picture& screen) {
    std::vector<Picture> pieces;
    pieces.reserve(6);
    // Pieces 0 to 2 start at row -16 and 3 to 5 at row 240; the columns start at 0, 256 and 512,
    // the last only 128 wide. The lower pieces run to row 495, 16 rows past a 480-row picture.
    for (int piece = 0; piece < 6; ++piece)
        pieces.push_back(
            screen.Crop(256 * (piece % 3), 256 * (piece / 3) - 16, piece % 3 == 2 ? 128 : 256, 256));
    return pieces;
}

void AddSixPieces(SampleSet& set, const std::string& prefix, int first, const Picture& screen) {
    const std::vector<Picture> pieces = SixPieces(screen);
    for (size_t i = 0; i < pieces.size(); ++i)
        set.AddImage(prefix + std::to_string(first + static_cast<int>(i)), pieces[i]);
}

std::vector<Picture> Columns256(const Picture& wide) {
    std::vector<Picture> columns;
    // The last column keeps what is left: a width of 600 gives 256, 256 and 88.
    for (uint32_t x = 0; x < wide.Width(); x += 256)
        columns.push_back(wide.Crop(static_cast<int>(x), 0, std::min(256u, wide.Width() - x), wide.Height()));
    return columns;
}

void AddColumns(SampleSet& set, const std::string& prefix, int first, const Picture& wide) {
    // The width decides how many numbers are used, so 600 columns take three from first on, and
    // the next picture under this prefix must start after them.
    const std::vector<Picture> columns = Columns256(wide);
    for (size_t i = 0; i < columns.size(); ++i)
        set.AddImage(prefix + std::to_string(first + static_cast<int>(i)), columns[i]);
}

}  // namespace sampledata::art
