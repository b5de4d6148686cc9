// The border frames' pictures: a themed band round a clear (black) field for each theme and
// board width, the special frames with holes of their stages' widths, the pattern frames with
// their masks and patterns, and the ornaments (spinning sprites, discs, gears, tiles, the
// flicker set, the battle frame's pieces and the moving-line arrows).
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using sampledata::Picture;
using sampledata::Rgb;
using sampledata::art::Mix;

constexpr double kPi = 3.14159265358979323846;

// A frame picture is drawn as a grid of six pieces whose top edge lies 16 rows above the screen:
// canvas row = screen row + 16.
constexpr int kGridTop = 16;

// A clearly coloured hue of a 29-step wheel, never black.
Rgb Hue(int i) {
    const double h = (i % 29) / 29.0 * 6.0;
    const double f = h - std::floor(h);
    const int sector = static_cast<int>(h) % 6;
    const uint8_t hi = 220, lo = 60, up = static_cast<uint8_t>(lo + (hi - lo) * f),
                  down = static_cast<uint8_t>(hi - (hi - lo) * f);
    switch (sector) {
        case 0:
            return {hi, up, lo};
        case 1:
            return {down, hi, lo};
        case 2:
            return {lo, hi, up};
        case 3:
            return {lo, down, hi};
        case 4:
            return {up, lo, hi};
        default:
            return {hi, lo, down};
    }
}

void AddGrid(sampledata::SampleSet& set, const std::string& name, const Picture& canvas) {
    static constexpr int kLeft[3] = {0, 256, 512};
    static constexpr uint32_t kWidth[3] = {256, 256, 128};
    for (int piece = 0; piece < 6; ++piece)
        set.AddImage(name + "_" + std::to_string(piece),
                     canvas.Crop(kLeft[piece % 3], 256 * (piece / 3), kWidth[piece % 3], 256));
}

// The band: one of four patterns in the theme's colour, over the whole 640 x 512 grid.
Picture Band(Rgb colour, int pattern, const std::string& title) {
    Picture p(640, 512);
    const Rgb light = Mix(colour, {255, 255, 255}, 35), dark = Mix(colour, {20, 20, 30}, 40);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 640; ++x) {
            bool on = false;
            switch (pattern % 4) {
                case 0:
                    on = (x + y) / 20 % 2 == 0;
                    break;
                case 1:
                    on = (x / 32 + y / 32) % 2 == 0;
                    break;
                case 2:
                    on = y / 10 % 2 == 0;
                    break;
                default:
                    on = x / 10 % 2 == 0;
                    break;
            }
            p.Set(x, y, on ? light : dark);
        }
    p.DrawTextCentred(320, kGridTop + 26, 22, title, {255, 255, 255});
    return p;
}

// Clears the screen rectangle to black (transparent) with a light rim round it.
void CutHole(Picture& p, int left, int top, int right, int bottom, Rgb rim) {
    p.FillRect(left - 4, top - 4 + kGridTop, right - left + 8, bottom - top + 8, rim);
    p.FillRect(left, top + kGridTop, right - left, bottom - top, {0, 0, 0});
}

// The playfield's rectangle on the screen for board variants 0, 1, 2.
struct Hole {
    int left, right;
};
constexpr Hole kFieldHole[3] = {{49, 593}, {145, 497}, {193, 449}};
constexpr int kFieldTop = 56, kFieldBottom = 440;

// Ornaments drawn under the frame (the tile columns of theme 21, the discs of themes 13 and 26)
// show through clear parts of its band.
void OpenOrnamentWindows(Picture& frame, int theme, int variant) {
    if (theme == 21) {
        static constexpr int kColumnX[3] = {340, 244, 224};
        for (int side : {-1, 1}) frame.FillRect(320 + side * kColumnX[variant] - 68, 0, 136, 512, {0, 0, 0});
    } else if (theme == 13 || theme == 26) {
        static constexpr int kDiscX[3] = {424, 328, 280};
        const int radius = theme == 13 ? 136 : 128;
        for (int side : {-1, 1}) {
            const int cx = 320 + side * kDiscX[variant], cy = 248 + kGridTop;
            for (int y = cy - radius; y <= cy + radius; ++y)
                for (int x = cx - radius; x <= cx + radius; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                        frame.Set(x, y, {0, 0, 0});
        }
    }
}

void AddThemes(sampledata::SampleSet& set) {
    for (int theme = 0; theme < 29; ++theme) {
        const char c = theme < 10 ? static_cast<char>('0' + theme) : static_cast<char>('a' + theme - 10);
        const Rgb colour = Hue(theme * 11);
        const Picture band = Band(colour, theme, "frame theme " + std::to_string(theme));
        for (int variant = 0; variant < 3; ++variant) {
            Picture frame = band;
            CutHole(frame, kFieldHole[variant].left, kFieldTop, kFieldHole[variant].right, kFieldBottom,
                    Mix(colour, {255, 255, 255}, 60));
            OpenOrnamentWindows(frame, theme, variant);
            const std::string name = theme == 0
                                         ? "frame00" + std::to_string(4 - variant)
                                         : std::string("frame") + c + "0" + std::to_string(2 - variant);
            AddGrid(set, name, frame);
        }
    }
}

// Columns of the special stages 0-15, and their frames' names.
constexpr int kSpecialColumns[16] = {11, 13, 7, 12, 8, 8, 8, 8, 11, 7, 11, 11, 12, 13, 17, 17};

Hole SpecialHole(int special) {
    const int half = kSpecialColumns[special] * 16;
    return Hole{321 - half, 321 + half};
}

// Windows in the side bands where the pattern frames' patterns show.
constexpr int kWindows[2][4] = {{10, 120, 38, 360}, {602, 120, 630, 360}};

void AddSpecials(sampledata::SampleSet& set) {
    const char* const kPictures[4] = {"frame000", "frame001", "frame103", "frame104"};
    for (int special = 0; special < 4; ++special) {
        const Rgb colour = Hue(7 * special + 3);
        Picture frame = Band(colour, special, std::string("special ") + std::to_string(special));
        const Hole hole = SpecialHole(special);
        CutHole(frame, hole.left, kFieldTop, hole.right, kFieldBottom, Mix(colour, {255, 255, 255}, 60));
        // The flicker frame's sparks show through the band above the field.
        if (special == 0) frame.FillRect(20, kGridTop + 4, 600, 40, {0, 0, 0});
        AddGrid(set, kPictures[special], frame);
    }
    for (int special = 4; special < 16; ++special) {
        const int set3 = (special - 4) / 4 + 1, k = (special - 4) % 4 + 1;
        const std::string base = "frahe" + std::to_string(set3) + "_";
        const Rgb colour = Hue(5 * special);
        Picture frame = Band(colour, special, "special " + std::to_string(special));
        const Hole hole = SpecialHole(special);
        CutHole(frame, hole.left, kFieldTop, hole.right, kFieldBottom, Mix(colour, {255, 255, 255}, 60));
        // The mask writes depth wherever it is not black: everywhere but the windows.
        Picture mask(640, 512, Mix(colour, {30, 30, 30}, 70));
        for (const auto& w : kWindows) {
            frame.FillRect(w[0], w[1] + kGridTop, w[2] - w[0], w[3] - w[1], {0, 0, 0});
            mask.FillRect(w[0], w[1] + kGridTop, w[2] - w[0], w[3] - w[1], {0, 0, 0});
        }
        AddGrid(set, base + std::to_string(k), frame);
        AddGrid(set, base + static_cast<char>('a' + k - 1), mask);
    }
    // The patterns: an opaque one and a keyed one added over it.
    Picture opaque(128, 128), glow(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            opaque.Set(x, y, (x / 16 + y / 16) % 2 ? Rgb{60, 90, 160} : Rgb{90, 130, 200});
            if (std::hypot(x % 64 - 32, y % 64 - 32) < 14) glow.Set(x, y, {90, 200, 120});
        }
    set.AddImage("frobjh00", opaque);
    set.AddImage("frobjh01", glow);
}

// A disc with spokes and a rim, on black.
Picture Disc(int size, Rgb colour, int spokes, const std::string& label) {
    Picture p(static_cast<uint32_t>(size), static_cast<uint32_t>(size));
    const double c = (size - 1) / 2.0, r = size / 2.0 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x - c, dy = y - c, d = std::hypot(dx, dy);
            if (d > r) continue;
            const double a = std::atan2(dy, dx);
            const bool spoke = std::fabs(std::remainder(a * spokes / (2 * kPi), 1.0)) < 0.08;
            p.Set(x, y,
                  d > r - 6 ? Mix(colour, {255, 255, 255}, 50)
                  : spoke   ? Mix(colour, {20, 20, 20}, 50)
                            : colour);
        }
    p.DrawTextCentred(size / 2, size / 2, size / 8, label, {255, 255, 255}, false);
    return p;
}

// A gear of eight teeth, on black.
Picture Gear(int size, Rgb colour) {
    Picture p(static_cast<uint32_t>(size), static_cast<uint32_t>(size));
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c), a = std::atan2(y - c, x - c);
            const double edge = size / 2.0 - 10 + (std::cos(8 * a) > 0 ? 8 : 0);
            if (d <= edge && d > size / 10.0)
                p.Set(x, y, d > edge - 4 ? Mix(colour, {255, 255, 255}, 40) : colour);
        }
    return p;
}

void AddOrnaments(sampledata::SampleSet& set) {
    Picture star(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (std::abs(x - 16) + std::abs(y - 16) < 14 || (std::abs(x - 16) < 3 || std::abs(y - 16) < 3))
                star.Set(x, y, {250, 220, 90});
    set.AddImage("frobj8_a", star);

    // Theme 12: discs of 304 px in four pieces.
    for (int i = 0; i < 7; ++i) {
        const std::string name = std::string("frobjc_") + static_cast<char>('a' + i);
        const Picture disc = Disc(304, Hue(4 * i + 1), 6 + i, name);
        set.AddImage(name + "_0", disc.Crop(0, 0, 256, 256));
        set.AddImage(name + "_1", disc.Crop(256, 0, 48, 256));
        set.AddImage(name + "_2", disc.Crop(0, 256, 256, 48));
        set.AddImage(name + "_3", disc.Crop(256, 256, 48, 48));
    }
    // Theme 13: discs of 272 px; the strips are taken at (256, 0) and (0, 256) of their pieces.
    for (int i = 0; i < 4; ++i) {
        const std::string name = std::string("frobjd_") + static_cast<char>('a' + i);
        const Picture disc = Disc(272, Hue(6 * i + 2), 5 + 2 * i, name);
        set.AddImage(name + "_0", disc.Crop(0, 0, 256, 256));
        set.AddImage(name + "_1", disc.Crop(0, 0, 272, 256));
        set.AddImage(name + "_2", disc.Crop(0, 0, 256, 272));
        set.AddImage(name + "_3", disc.Crop(256, 256, 16, 16));
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = std::string("frobjq_") + static_cast<char>('a' + i);
        set.AddImage(name, Disc(256, Hue(5 * i + 9), 4 + 3 * i, name));
    }
    for (int i = 0; i < 3; ++i)
        set.AddImage(std::string("frobjf_") + static_cast<char>('a' + i), Gear(80, Hue(8 * i + 4)));
    for (int i = 0; i < 6; ++i) {
        Picture tile(136, 148);
        const std::string name = std::string("frobjl_") + static_cast<char>('a' + i);
        tile.Placeholder(name, Hue(4 * i + 13), {255, 255, 255});
        set.AddImage(name, tile);
    }

    // The flicker set: zigzag sparks on black.
    const struct {
        const char* name;
        int w, h;
    } kSparks[] = {{"denki00_0", 256, 128}, {"denki00_1", 256, 256}, {"denki00_2", 128, 256},
                   {"denki01_0", 256, 256}, {"denki01_1", 256, 256}, {"denki01_2", 128, 256},
                   {"denki01_3", 32, 32},   {"denki01_5", 64, 128}};
    for (int i = 0; i < 8; ++i) {
        const auto& s = kSparks[i];
        Picture p(static_cast<uint32_t>(s.w), static_cast<uint32_t>(s.h));
        const Rgb colour = i < 3 ? Rgb{120, 200, 255} : Rgb{255, 240, 120};
        for (int x = 0; x < s.w; ++x) {
            const int swing = (s.h / 3) * ((x / 8) % 2 ? 1 : -1);
            const int y = s.h / 2 + static_cast<int>(swing * ((x % 8) / 8.0 - 0.5));
            p.FillRect(x, y - 2, 1, 4, colour);
        }
        set.AddImage(s.name, p);
    }

    // Moving-line arrows (mode 1 left column, mode 2 right), corner rollers and the small piece.
    Picture arrows(64, 64);
    for (int column = 0; column < 2; ++column)
        for (int y = 0; y < 64; ++y) {
            // Mode 1 points to the top of the source, mode 2 to the bottom.
            const int tip = column == 0 ? y : 63 - y;
            const int half = tip < 24 ? tip / 3 : 3;
            arrows.FillRect(16 * column + 8 - half, y, 2 * half + 1, 1,
                            column == 0 ? Rgb{250, 200, 80} : Rgb{120, 220, 250});
        }
    arrows.FillRect(48, 0, 16, 16, {200, 160, 90});
    arrows.FillRect(48, 16, 16, 8, {240, 240, 240});
    arrows.FillRect(48, 24, 16, 24, {90, 160, 200});
    set.AddImage("frobj001", arrows);

    // The deadline bar's caps: the right one at (56, 0), the left one at (104, 0).
    Picture caps(128, 24);
    caps.FillRect(58, 4, 20, 16, {240, 60, 60});
    caps.FillRect(106, 4, 20, 16, {240, 60, 60});
    caps.FillRect(66, 10, 4, 4, {255, 255, 255});
    caps.FillRect(114, 10, 4, 4, {255, 255, 255});
    set.AddImage("linemove", caps);

    // The battle frame: four 32-px quadrants, each with a corner, an edge, a stud and a side stud.
    Picture battle(64, 64);
    for (int q = 0; q < 4; ++q) {
        const int x = 32 * (q % 2), y = 32 * (q / 2);
        const Rgb colour = Hue(7 * q + 2);
        battle.FillRect(x, y, 16, 16, Mix(colour, {255, 255, 255}, 40));
        battle.FillRect(x, y + 16, 16, 16, colour);
        battle.FillRect(x + 16, y, 16, 16, Mix(colour, {20, 20, 20}, 30));
        battle.FillRect(x + 16, y + 16, 16, 16, Mix(colour, {20, 20, 20}, 50));
        battle.FrameRect(x + 18, y + 2, 12, 12, 2, {250, 250, 250});
        battle.FrameRect(x + 18, y + 18, 12, 12, 2, {250, 250, 250});
    }
    set.AddImage("frobj004", battle);
}

void GenerateFrames(sampledata::SampleSet& set) {
    AddThemes(set);
    AddSpecials(set);
    AddOrnaments(set);
}

const sampledata::Registrar kFrames("frames", GenerateFrames);

}  // namespace
