// The in-game texture set's pictures (fonts apart): bubbles in every look and size, the giant
// bubbles, blocks, the launcher, the HUD pieces and the playfield effects, each sized to the cells
// the drawing code cuts from it.
#include <string>
#include <utility>

#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

// Picture names of the colours, in the order of the colour kinds.
const char* const kColourNames[8] = {"bla", "blu", "gre", "ora", "red", "whi", "yel", "pua"};
const char* const kSmallNames[8] = {"bla", "blu", "gre", "ora", "red", "whi", "yel", "pur"};

// Six animation frames in a 96 x 64 block of 32-pixel cells: plain, then a glint moving across.
void SixFrames(Picture& p, int colour) {
    for (int f = 0; f < 6; ++f) {
        const int cx = 32 * (f % 3) + 16, cy = 32 * (f / 3) + 16;
        DrawBubble(p, cx, cy, 15, colour, f);
    }
}

void AddBubbles(SampleSet& set) {
    for (int c = 0; c < 8; ++c) {
        Picture sheet(128, 64);
        SixFrames(sheet, c);
        DrawBubble(sheet, 112, 16, 15, kBubbleGrey);  // the grey look of a lost field
        set.AddImage(std::string("bd") + kColourNames[c] + "000", sheet);

        Picture small(16, 16);
        DrawBubble(small, 8, 8, 7.5, c);
        set.AddImage(std::string("bcb") + kSmallNames[c] + "00", small);

        Picture next(48, 56);
        FillRing(next, 24, 30, 24, 20, Shade(BubbleColour(c), 60));
        DrawBubble(next, 24, 30, 19, c);
        set.AddImage("bnext000_" + std::to_string(c + 1), next);

        Picture lamp(64, 64);
        FillRing(lamp, 32, 32, 31, 24, BubbleColour(c));
        for (const auto& [dx, dy] : {std::pair{27.5, 0.0}, {0.0, 27.5}, {-27.5, 0.0}, {0.0, -27.5}})
            FillDisc(lamp, 32 + dx, 32 + dy, 4, kWhite);
        set.AddImage("h_ring00_" + std::to_string(c), lamp);
    }
}

void AddGiants(SampleSet& set) {
    // Art number n in the names; 8 is the grey giant.
    for (int n = 0; n <= 8; ++n) {
        const int colour = ColourOfArtNumber(n);
        Picture body(96, 96);
        DrawBubble(body, 48, 48, 47, colour);
        set.AddImage("bdekaa01_" + std::to_string(n), body);
        Picture gloss(96, 96);
        FillRing(gloss, 48, 48, 47, 40, Shade(BubbleColour(colour), 140));
        FillDisc(gloss, 30, 28, 12, Shade(BubbleColour(colour), 160));
        set.AddImage("bdekaa00_" + std::to_string(n), gloss);
    }
    Picture glow(96, 96);
    for (int r = 32; r > 0; r -= 4) FillDisc(glow, 36, 34, r, Shade({250, 250, 250}, 100 - 2 * r));
    set.AddImage("bdekaa00_f", glow);

    // Faces: 80 x 64 cells in a 2 x 2 block, then two 80 x 56 hop faces beside them.
    Picture faces(240, 128);
    const int cells[6][4] = {{0, 0, 80, 64},   {80, 0, 80, 64},  {0, 64, 80, 64},
                             {80, 64, 80, 64}, {160, 0, 80, 56}, {160, 56, 80, 56}};
    for (int f = 0; f < 6; ++f) {
        const int x = cells[f][0], y = cells[f][1], w = cells[f][2], h = cells[f][3];
        const int blink = f == 3 ? 2 : 9;
        for (int eye : {-1, 1}) {
            const int ex = x + w / 2 + eye * 16, ey = y + h / 2 - 6;
            FillDisc(faces, ex, ey, 9, kWhite);
            faces.FillRect(x + w / 2 + eye * 16 - 3, y + h / 2 - 6 - blink / 3, 6, std::max(2, blink * 2 / 3),
                           {30, 30, 60});
        }
        const int mouth = f >= 4 ? 14 : 6 + 2 * f;
        faces.FillRect(x + w / 2 - mouth / 2, y + h / 2 + 12, mouth, f >= 4 ? 8 : 4, {200, 60, 80});
    }
    set.AddImage("bdekab00", faces);
    set.AddImage("bdekab01", Panel(64, 40, "crack", {120, 150, 190}, true));
}

void AddKinds(SampleSet& set) {
    Picture bomb(96, 64);
    auto drawBomb = [&bomb](int x, int y, Rgb body, bool spark) {
        FillDisc(bomb, x + 16, y + 18, 12, body);
        FillDisc(bomb, x + 12, y + 14, 3, Shade(body, 190));
        bomb.FillRect(x + 20, y + 3, 3, 6, {200, 170, 120});
        if (spark) FillDisc(bomb, x + 22, y + 3, 3, {255, 230, 80});
    };
    drawBomb(0, 0, {70, 70, 90}, false);
    drawBomb(32, 0, {110, 110, 140}, true);
    drawBomb(64, 0, {150, 150, 150}, false);  // grey
    for (int k = 0; k < 3; ++k)
        FillDisc(bomb, 32 * k + 16, 48, 6 + 4 * k, Rgb{255, static_cast<uint8_t>(200 - 50 * k), 40});
    set.AddImage("bstara00", bomb);

    Picture glass(32, 32);
    FillRing(glass, 16, 16, 15, 12, {170, 220, 250});
    FillDisc(glass, 11, 10, 3, kWhite);
    set.AddImage("b_toumei", glass);

    // Rainbow bubbles: the six shine frames above, the four cycle frames below, grey at (96, 0).
    for (const char* name : {"brainb00", "braina00"}) {
        Picture rainbow(128, 128);
        auto drawRainbow = [&rainbow](int x, int y, int phase) {
            for (int band = 0; band < 6; ++band)
                FillDisc(rainbow, x + 16, y + 16, 15 - 2.2 * band, WheelColour(2 * (band + phase)));
        };
        for (int f = 0; f < 6; ++f) drawRainbow(32 * (f % 3), 32 * (f / 3), f);
        for (int f = 0; f < 4; ++f) drawRainbow(32 * (f % 2), 64 + 32 * (f / 2), f + 1);
        DrawBubble(rainbow, 112, 16, 15, kBubbleGrey);
        set.AddImage(name, rainbow);
    }

    Picture ceiling(128, 32);
    for (int f = 0; f < 4; ++f) {
        ceiling.FillRect(32 * f + 1, 1, 30, 30, {110, 110, 125});
        ceiling.FrameRect(32 * f + 1, 1, 30, 30, 2, {160, 160, 180});
        FillDisc(ceiling, 32 * f + 8 + 4 * f, 8, 2.5, {220, 220, 235});
    }
    set.AddImage("sblockb0", ceiling);

    Picture block(96, 64);
    for (int f = 0; f < 6; ++f) {
        const int x = 32 * (f % 3), y = 32 * (f / 3);
        block.FillRect(x + 3, y + 3, 26, 26, {90, 120, 140});
        block.FrameRect(x + 3, y + 3, 26, 26, 3, {150, 190, 210});
        if (f) FillDisc(block, x + 6 + 4 * f, y + 8 + 3 * f, 3, kWhite);
    }
    set.AddImage("oblock01", block);

    // The step block: the burst half (0, 0)-(32, 64), the block and its pressed look.
    Picture step(112, 64);
    FillTriangle(step, 31, 8, 31, 56, 2, 32, {250, 200, 80});
    for (int pressed = 0; pressed < 2; ++pressed) {
        const int x = 32 + 40 * pressed;
        step.FillRect(x + 1, 1 + 4 * pressed, 38, 38 - 4 * pressed,
                      pressed ? Rgb{150, 110, 60} : Rgb{200, 150, 80});
        step.FrameRect(x + 1, 1 + 4 * pressed, 38, 38 - 4 * pressed, 3, {240, 200, 130});
    }
    set.AddImage("danpaa00", step);
    Picture signs(96, 32);
    FillTriangle(signs, 82, 2, 82, 14, 94, 8, kWhite);    // kind 39 steps the launcher right
    FillTriangle(signs, 78, 18, 78, 30, 66, 24, kWhite);  // kind 40 left
    set.AddImage("danpab00", signs);

    // Quad blocks: 16 x 13 quarters of contents 1-7, and eight hit flashes in the same layout.
    Picture quads(64, 32), flashes(64, 32);
    for (int e = 1; e <= 7; ++e) {
        const int x = e <= 4 ? 16 * (e - 1) : 16 * (e - 5), y = e <= 4 ? 0 : 16;
        quads.FillRect(x, y, 16, 13, Shade(BubbleColour(e - 1), 90));
        quads.FrameRect(x, y, 16, 13, 1, Shade(BubbleColour(e - 1), 140));
    }
    for (int f = 0; f < 8; ++f)
        flashes.FillRect(16 * (f % 4), 16 * (f / 4), 16, 13, Shade({250, 250, 220}, 100 - 10 * f));
    set.AddImage("hblock00", quads);
    set.AddImage("hblock01", flashes);

    // The piercing bubble (0, 0) and its glow frames, a sheet of four 32-pixel columns.
    Picture pierce(128, 96);
    for (int i = 1; i < 10; ++i) {
        const int cx = 32 * (i % 4) + 16, cy = 32 * (i / 4) + 16;
        FillRing(pierce, cx, cy, 6 + i, 3 + i, {160, 230, 255});
    }
    FillTriangle(pierce, 16, 1, 30, 30, 2, 30, {200, 210, 230});
    set.AddImage("bkant00", pierce);
    set.AddImage("bkant01", CellSheet(104, 80, 40, 16, "bkant01", {120, 200, 240}));

    Picture target(48, 48);
    FillRing(target, 24, 24, 23, 18, {240, 60, 60});
    target.FillRect(22, 0, 4, 48, {240, 60, 60});
    target.FillRect(0, 22, 48, 4, {240, 60, 60});
    set.AddImage("bkogekj0", target);
}

void AddLauncher(SampleSet& set) {
    // The launcher's parts; their part tables come with the side drawing, which cuts them from
    // these sheets.
    set.AddImage("daiza01", CellSheet(128, 64, 64, 64, "daiza01", {150, 130, 110}));
    set.AddImage("h_dai000", Panel(128, 64, "launcher", {120, 130, 150}, true));
    set.AddImage("h_dai001", Panel(128, 64, "launcher small", {120, 150, 130}, true));
    set.AddImage("h_sin000", CellSheet(216, 64, 24, 64, "arrow", {230, 200, 90}));
    set.AddImage("h_sin001", CellSheet(216, 64, 24, 64, "arrow small", {200, 230, 90}));
    set.AddImage("h_sinb00", Panel(32, 64, "b", {200, 170, 90}, true));
    set.AddImage("h_sinb01", Panel(32, 64, "b", {170, 200, 90}, true));
    set.AddImage("chbuba00", Panel(128, 128, "1P", {90, 140, 220}, true));
    set.AddImage("chbuba00_2p", Panel(128, 128, "2P", {220, 110, 90}, true));

    // Guide dots, 8 x 8: the colours by art number, then the neutral dot.
    Picture dots(72, 8);
    for (int c = 0; c < 9; ++c)
        FillDisc(dots, 8 * c + 4, 4, 3.5, BubbleColour(c < 8 ? ColourOfArtNumber(c) : 8));
    set.AddImage("h_hyou00", dots);
}

void AddHud(SampleSet& set) {
    Picture frame(64, 64);
    FillRing(frame, 32, 32, 31, 25, {240, 80, 60});
    set.AddImage("hurry000", frame);
    // Countdown digits, counting down in reading order: 5 4 3 on the top row, 2 1 0 below.
    Picture digits(96, 64);
    for (int d = 0; d < 6; ++d)
        Label(digits, 32 * (d % 3) + 2, 32 * (d / 3) + 2, 28, 28, std::to_string(5 - d), {255, 220, 90}, 30);
    set.AddImage("hurry001", digits);
    set.AddImage("hurry002", TextStrip(64, 48, "HURRY!", {255, 90, 70}, kBlack, true));

    set.AddImage("bnextkr0", [] {
        Picture p(48, 56);
        FillDisc(p, 24, 32, 18, {70, 70, 90});
        p.FillRect(28, 8, 3, 8, {200, 170, 120});
        FillDisc(p, 30, 8, 3, {255, 220, 80});
        return p;
    }());

    // Attack stock: small pieces 32 x 16 (player 1 on top), big pieces 32 x 24 (player 1 left).
    Picture small(32, 32), big(64, 24);
    for (int p = 0; p < 2; ++p) {
        const Rgb c = p ? Rgb{240, 110, 90} : Rgb{90, 150, 240};
        for (int k = 0; k < 3; ++k) FillDisc(small, 6 + 10 * k, 16 * p + 8, 4.5, c);
        for (int k = 0; k < 2; ++k) FillDisc(big, 32 * p + 9 + 14 * k, 12, 7.5, c);
    }
    set.AddImage("bkogeki0", small);
    set.AddImage("bkogeki1", big);

    Picture plate(148, 48);
    plate.FillRect(1, 1, 146, 46, {60, 60, 110});
    plate.FrameRect(1, 1, 146, 46, 3, {200, 200, 240});
    Label(plate, 62, 14, 24, 20, "VS", {255, 230, 120}, 16);
    set.AddImage("totalvs", plate);

    // Match-point marks, 16 x 32: empty, player 1's, player 2's.
    Picture marks(48, 32);
    FillRing(marks, 8, 16, 7, 5, {200, 200, 200});
    FillDisc(marks, 24, 16, 7, {90, 150, 240});
    FillDisc(marks, 40, 16, 7, {240, 110, 90});
    set.AddImage("vmark000", marks);
}

void AddEffects(SampleSet& set) {
    // One quarter of the burst: its centre is the quarter's bottom-right corner.
    Picture quarter(64, 64);
    for (int r = 64; r > 0; r -= 4)
        FillDisc(quarter, 64, 64, r, Shade({255, 220, 120}, 40 + 60 * (64 - r) / 64));
    set.AddImage("bdefx01", quarter);
    Picture ray(128, 32);
    for (int x = 0; x < 128; ++x) {
        const int half = 12 - x * 10 / 128;
        ray.FillRect(x, 16 - half, 1, 2 * half, Shade({255, 240, 180}, 100 - x * 60 / 128));
    }
    set.AddImage("bdefx00", ray);

    Picture sparks(128, 64);
    for (int c = 0; c < 8; ++c) {
        const int x = 32 * (c % 4) + 16, y = 32 * (c / 4) + 16;
        FillTriangle(sparks, x, y - 14, x + 5, y, x - 5, y, BubbleColour(c));
        FillTriangle(sparks, x, y + 14, x + 5, y, x - 5, y, BubbleColour(c));
        FillTriangle(sparks, x - 14, y, x, y - 5, x, y + 5, BubbleColour(c));
        FillTriangle(sparks, x + 14, y, x, y - 5, x, y + 5, BubbleColour(c));
    }
    set.AddImage("bdeth000", sparks);

    // Pop rings by colour kind (the effects pick "bwarea_k" for kind k): six 57-pixel frames in
    // 64-pixel cells, and two shard pieces.
    for (int n = 0; n < 8; ++n) {
        const Rgb c = BubbleColour(n);
        Picture ring(224, 128);
        for (int f = 0; f < 6; ++f) {
            const int left = 64 * (f % 3), top = 64 * (f / 3);
            FillRing(ring, left + 28.5, top + 28.5, 10 + 3.5 * f, 6 + 3.5 * f, c);
        }
        FillDiamond(ring, 208, 16, 14, c);
        ring.FillRect(192, 32, 16, 8, c);
        set.AddImage("bwarea_" + std::to_string(n), ring);
    }

    // The twinkles and the ripple are added to the screen: four-point stars and rings on black,
    // clear of their cells' edges, so that no square of a cell shows.
    for (int k = 1; k <= 2; ++k) {
        Picture twinkle(32, 32);
        const double arm = 6 + 4 * k, waist = 2 + k;
        FillTriangle(twinkle, 16, 16 - arm, 16 + waist, 16, 16 - waist, 16, {255, 250, 200});
        FillTriangle(twinkle, 16, 16 + arm, 16 + waist, 16, 16 - waist, 16, {255, 250, 200});
        FillTriangle(twinkle, 16 - arm, 16, 16, 16 - waist, 16, 16 + waist, {255, 250, 200});
        FillTriangle(twinkle, 16 + arm, 16, 16, 16 - waist, 16, 16 + waist, {255, 250, 200});
        set.AddImage("bkiraa0" + std::to_string(k), twinkle);
    }
    // Eight frames of a ring spreading out in 40 x 40 cells, three a row.
    Picture ripple(120, 120);
    for (int f = 0; f < 8; ++f) {
        const double outer = 5 + 2 * f;
        FillRing(ripple, 40 * (f % 3) + 20, 40 * (f / 3) + 20, outer, outer - 3,
                 Shade({120, 220, 250}, 100 - 6 * f));
    }
    set.AddImage("bektkr00", ripple);
    set.AddImage("beyokok0", [] {
        Picture p(80, 64);
        FillDisc(p, 12, 12, 11, {255, 200, 120});
        FillRing(p, 20, 44, 19, 12, {255, 200, 120});
        FillRing(p, 60, 44, 19, 15, {255, 170, 90});
        return p;
    }());
    set.AddImage("beyokok1", CellSheet(96, 96, 48, 48, "beyokok1", {250, 190, 110}));
    Picture head(64, 64), flash(32, 32);
    FillDisc(head, 32, 32, 30, {200, 240, 255});
    FillDisc(head, 32, 32, 16, kWhite);
    FillRing(flash, 16, 16, 15, 10, {220, 245, 255});
    set.AddImage("becross0", head);
    set.AddImage("becross1", flash);
    set.AddImage("beawa000", [] {
        Picture p(24, 16);
        FillDisc(p, 8, 8, 7.5, {230, 240, 255});
        FillDisc(p, 20, 4, 3.5, {230, 240, 255});
        return p;
    }());
    for (int k = 0; k < 3; ++k)
        set.AddImage("berainb" + std::to_string(k),
                     CellSheet(64, 32, 64, 32, "take " + std::to_string(k), WheelColour(3 * k)));
    set.AddImage("beraina0", Panel(32, 32, "take", {250, 150, 200}, true));
    set.AddImage("bkogekk0", [] {
        Picture p(32, 32);
        FillDisc(p, 16, 16, 10, {255, 180, 80});
        FillDiamond(p, 16, 16, 15, {255, 120, 40});
        FillDisc(p, 16, 16, 8, {255, 240, 170});
        return p;
    }());
    Picture smoke(48, 24);
    for (int k = 0; k < 3; ++k) FillDisc(smoke, 16 * k + 8, 12, 7 - k, {200, 200, 210});
    set.AddImage("h_smoke0", smoke);
    Picture ribbon(32, 12);
    for (int y = 0; y < 12; ++y)
        ribbon.FillRect(0, y, 32, 1, Shade({180, 230, 255}, 60 + 40 * (6 - std::abs(y - 6)) / 6));
    set.AddImage("beray00", ribbon);
}

void GenerateInGame(SampleSet& set) {
    AddBubbles(set);
    AddGiants(set);
    AddKinds(set);
    AddLauncher(set);
    AddHud(set);
    AddEffects(set);
}

const Registrar kInGame("ingame", GenerateInGame);

}  // namespace
