// The 28 stage backgrounds: each a load, an init that restarts its animation and a frame that
// draws it and advances it by one step. Each keeps its counters in its own statics; a few are
// never reset by their init and so carry on from round to round (the light phase of 1, the
// pulse of 14, the day of 23 and the band scroll that 20, 22 and 27 share).
#include <algorithm>

#include "src/base/GameMath.h"
#include "src/base/GameRandom.h"
#include "src/base/SixPiecePicture.h"
#include "src/play/CStage.h"
#include "src/play/StageBgKit.h"

using namespace stagebg;

namespace {

// Holds the state, drawing and stepping of the 28 backgrounds and gathers their functions in
// g_stageBgTable at the end, indexed by background number. A frame function finds its pictures at
// Base(number) plus an offset that follows the order of its picture list, draws them, and moves
// its own statics on by one step, so calling it twice in a step doubles the speed. Positions are
// mostly in 1/16 px and angles in 4096 units a turn. Frames that switch the shared blend state to
// additive set it back before they return.
constexpr int kKey = 1, kNoKey = 0;

// Cosine read as the sine a quarter turn further on, 1024 of the 4096 angle units.
int Cos(int angle) {
    return SinTable(angle + 1024);
}

// Serves the backgrounds without state to restart (5, 6, 8, 17) and those whose state runs on
// across rounds (14, 20, 23, 27). It has to return 1, since SelectStageBG takes 0 as a failed
// init.
int InitNothing() {
    return 1;
}

// The scroll of the sideways bands of 20, 22 and 27, 1/16 px; no init resets it.
int s_bandScroll = 0;

// --- 0: smoke puffs rolling along a curved floor ----------------------------------------------

struct Puff {
    // kind picks one of the three puff pictures in Frame0.
    int16_t kind, alpha;
    // A mirrored puff is moved like the others, on the right half of the screen, and only drawn on
    // the left.
    uint8_t active, mirror;
    int16_t x, y;  // 1/16 px
    int16_t layer;
    int16_t angle;  // 4096 units
    // 1/16 px a step sideways; StartPuffs gives 8 to 23, and the sign flips at the ends of the
    // path.
    int8_t speed;
    // Counts in 1/256 of a position unit, so 256 lifts the puff by 1/16 px a step.
    int16_t rise;  // non-zero: rising
};
Puff s_puffs[100];

// The number after the name is how many consecutive slots the picture takes. Here six single
// pieces fill base to base + 5, which puts the puffs at base + 6; adding or reordering entries
// shifts the offsets used in the frame.
constexpr BgPicture kPictures0[] = {{"bg00_1", 1, kNoKey}, {"bg00_2", 1, kNoKey}, {"bg00_3", 1, kNoKey},
                                    {"bg00_4", 1, kNoKey}, {"bg00_5", 1, kNoKey}, {"bg00_6", 1, kNoKey},
                                    {"moku", 1, kKey}};

// Clears the puffs and sets what depends on the index alone. StartPuffs leaves mirror, layer and
// alpha as they are, so a puff keeps these values through its restarts.
int Init0() {
    for (int i = 0; i < 100; ++i) {
        Puff& p = s_puffs[i];
        p = Puff{};
        p.mirror = static_cast<uint8_t>(i & 1);
        // The later half rolls in front of the frame.
        p.layer = i <= 50 ? 2 : 27;
        p.alpha = i <= 50 ? 96 : 128;
    }
    return 1;
}

// Starts at most one puff, the first idle one in the range, and does nothing when the whole range
// is busy. Random is drawn three times when a puff starts and not at all otherwise.
void StartPuffs(int first, int last) {
    for (int i = first; i <= last; ++i) {
        Puff& p = s_puffs[i];
        if (p.active) continue;
        p.active = 1;
        p.x = 0;
        p.y = 3584;
        p.speed = static_cast<int8_t>((Random() & 15) + 8);
        p.rise = 0;
        p.angle = static_cast<int16_t>(Random() & 4095);
        p.kind = static_cast<int16_t>(Random() % 3);
        return;
    }
}

void Frame0() {
    const int base = Base(0);
    DrawBackground(base, 1);
    // Where the flat part of the floor ends, in 1/16 px from the middle of the screen: 176 px for
    // board variants 0 and 1, otherwise 128 px.
    const int x0 = g_stage.boardVariant == 0 || g_stage.boardVariant == 1 ? 2816 : 2048;
    if ((g_stage.frameCounter & 3) == 0) {
        StartPuffs(0, 49);
        StartPuffs(50, 99);
    }
    // Now and then one puff on the rise of the floor is let go upwards.
    int release = 0;
    // Four bits have to be zero, about one frame in 16. The choice runs from 1 to 100 and is
    // compared with 100 - i, so 37 means puff 63, and 0 matches none.
    if ((Random() & 3840) == 0) release = Random() % 100 + 1;
    static constexpr struct {
        KezRect source;
        int size;
    } kKinds[3] = {{{0, 0, 96, 96}, 1536}, {{96, 0, 160, 64}, 1024}, {{96, 64, 128, 96}, 512}};
    // Each puff is moved, kept inside its path and drawn in one pass. The position stored in x and
    // y is the middle of a small circle; o and t are the point on that circle where the puff
    // appears.
    for (int i = 0; i < 100; ++i) {
        Puff& p = s_puffs[i];
        if (!p.active) continue;
        const int n = 100 - i;
        const int a = p.angle;
        p.angle = static_cast<int16_t>(p.angle - 22);
        p.x = static_cast<int16_t>(p.x + p.speed);
        // A puff on the floor climbs 8 units a step and the floor test below pushes it back down,
        // which keeps it rolling along the curve.
        p.y = static_cast<int16_t>(p.y - (p.rise != 0 ? p.rise >> 8 : 8));
        // Cos reaches 4096, so the circle has a radius of 256 units, or 16 px.
        int o = p.x + Cos(a) / 16;
        int t = p.y + SinTable(a) / 16;
        // The excess is taken off x as well, so that the visible point stops exactly at the screen
        // edge, 5120 / 16 = 320 px from the middle. The speed then turns inwards.
        if (o > 5120) {
            p.x = static_cast<int16_t>(p.x - (o - 5120));
            o = 5120;
            if (p.speed > 0) p.speed = static_cast<int8_t>(-p.speed);
        }
        int limit = 0;
        if (p.rise != 0) {
            // -4896 / 16 + 272 = -34, so the puff's centre is 34 px above the screen when it is
            // given back to StartPuffs.
            if (t < -4896) {
                p.active = 0;
                continue;
            }
            // The climb gains 1/16 px a step for every eight steps. A rising puff is also held to
            // the right of x0, whereas a rolling one may come in as far as the middle.
            p.rise = static_cast<int16_t>(p.rise + 32);
            limit = x0;
        } else {
            // Flat at 3328 up to x0, then a quarter sine up to the edge. At o = 5120 the sine is
            // 4096, so the floor is 3328 - 2048 = 1280, drawn at 352 px instead of 480 px.
            const int floor = o > x0 ? 3328 - SinTable(((o - x0) * 1024) / (5120 - x0)) / 2 : 3328;
            if (t < floor) {
                p.y = static_cast<int16_t>(p.y + (floor - t));
                t = floor;
            }
        }
        if (o < limit) {
            p.x = static_cast<int16_t>(p.x + (limit - o));
            o = limit;
            if (p.speed < 0) p.speed = static_cast<int8_t>(-p.speed);
        }
        // The chosen puff goes up only if it is on the sloping part and not rising yet. Otherwise
        // the chance passes, because release is local to this frame.
        if (n == release && p.rise == 0 && o > x0) {
            p.rise = 256;
            p.speed = static_cast<int8_t>(p.speed / 2);
            release = 0;
        }
        const auto& kind = kKinds[std::clamp<int>(p.kind, 0, 2)];
        // The mirrored place is reflected about x = 320. With o = 2816 and size 1536 the centre is
        // (2816 + 768) / 16 + 320 = 544, or 96 when mirrored.
        const int cx = ((p.mirror ? -o - kind.size : o) + kind.size / 2) / 16 + 320;
        GrpDrawSpriteAlpha(p.alpha, base + 6, Pixel(cx), Pixel(t / 16 + 272), &kind.source, p.layer);
    }
}

// --- 1: a tall picture scrolling up, with pulsing lights ----------------------------------------

struct {
    // The 16384 units are the picture's full height of 1024 px. At 4 units a step one round takes
    // 4096 steps.
    int scroll = 0;  // 0-16383, 1/16 px
    int16_t phase = 0;
    int alpha = 0;
} s_bg1;

// Twelve pieces, four rows of three, then the six lights from base + 12 in the order of kLights.
constexpr BgPicture kPictures1[] = {
    {"bgall001_0", 1, kNoKey}, {"bgall001_1", 1, kNoKey},  {"bgall001_2", 1, kNoKey},
    {"bgall001_3", 1, kNoKey}, {"bgall001_4", 1, kNoKey},  {"bgall001_5", 1, kNoKey},
    {"bgall001_6", 1, kNoKey}, {"bgall001_7", 1, kNoKey},  {"bgall001_8", 1, kNoKey},
    {"bgall001_9", 1, kNoKey}, {"bgall001_10", 1, kNoKey}, {"bgall001_11", 1, kNoKey},
    {"bgobj000_0", 1, kNoKey}, {"bgobj000_1", 1, kNoKey},  {"bgobj000_2", 1, kNoKey},
    {"bgobj000_3", 1, kNoKey}, {"bgobj000_4", 1, kNoKey},  {"bgobj000_5", 1, kNoKey},
};

// Puts back the scroll alone; phase and alpha carry on.
int Init1() {
    s_bg1.scroll = 0;
    return 1;
}

void Frame1() {
    const int base = Base(1);
    const int s = s_bg1.scroll / 16;
    // The second copy follows 1024 px below the first and fills the screen when the picture wraps.
    // At s = 800 the last row of copy 0 is centred at 96 and the first row of copy 1 at 352.
    for (int copy = 0; copy < 2; ++copy) {
        for (int row = 0; row < 4; ++row) {
            const int centre = 1024 * copy - s + 256 * row + 128;
            if (centre <= -128 || centre >= 768) continue;
            for (int column = 0; column < 3; ++column) {
                const KezRect source{0, 0, kPieceWidth[column], 256};
                GrpDrawSprite(kPieceLeft[column] + kPieceWidth[column] / 2, centre, base + 3 * row + column,
                              &source, 1);
            }
        }
    }
    // Centre and the vertical extent that decides whether a light shows; light 2's stored
    // rectangle is turned a quarter, so its extent is its width.
    static constexpr struct {
        int w, h, x, y, top, bottom;
    } kLights[6] = {
        {246, 200, 475, 572, 472, 672}, {224, 256, 184, 784, 656, 912}, {140, 240, 400, 84, 84, 224},
        {188, 216, 134, 446, 338, 554}, {108, 146, 502, 257, 184, 330}, {136, 142, 468, 935, 864, 1006},
    };
    g_grpRenderState.blend = GRP_BLEND_ADD;
    for (int i = 0; i < 6; ++i) {
        const auto& light = kLights[i];
        // Skips a light when both its ends fall in the half of the loop below the screen. At s = 0
        // light 5 spans 864 to 1006 and is skipped; at s = 600 it spans 264 to 406 and is drawn.
        if (PosMod(light.top - s, 1024) >= 512 && PosMod(light.bottom - s, 1024) >= 512) continue;
        const KezRect source{0, 0, light.w, light.h};
        // Maps the centre to -256..767 rather than 0..1023, so a light leaving at the top keeps a
        // small negative y. Light 0 at s = 600 gives 572 - 600 = -28 instead of 996.
        const int y = PosMod(light.y - s + 256, 1024) - 256;
        GrpDrawSpriteAlpha(s_bg1.alpha, base + 12 + i, static_cast<float>(light.x), Pixel(y), &source, 2);
    }
    // The blend state is shared by later drawing, so it has to go back to normal here.
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
    s_bg1.scroll = (s_bg1.scroll + 4) & 16383;
    // The negative half of the sine is cut to 0, so the lights stay dark for half of each pulse.
    s_bg1.alpha = std::max(0, 128 * SinTable(s_bg1.phase) / 4096);
    // A wrap of the 16-bit phase changes it by 65536, which is sixteen whole turns, so the pulse
    // does not jump.
    s_bg1.phase = static_cast<int16_t>(s_bg1.phase + 11);
}

// --- 2: an overlay fading in and out ------------------------------------------------------------

struct {
    int phase = 0;
    int t = 300;
} s_bg2;

constexpr BgPicture kPictures2[] = {{"bgall023", 6, kNoKey}, {"bgobj027", 6, kNoKey}};

int Init2() {
    s_bg2.phase = 0;
    s_bg2.t = 300;
    return 1;
}

void Frame2() {
    const int base = Base(2);
    DrawBackground(base, 1);
    // Fades in, stays, fades out, stays off: 300 frames each.
    const int t = s_bg2.t;
    // Indexed by phase, with t running from 300 down to 1. In phase 0, t = 300 gives 0, t = 150
    // gives 64 and t = 1 gives 127; phase 2 runs the same way back.
    const int alphas[4] = {(300 - t) * 128 / 300, 128, t * 128 / 300, 0};
    const int alpha = alphas[s_bg2.phase];
    if (alpha > 0) DrawBackgroundAlpha(base + 6, alpha, 2);
    if (--s_bg2.t == 0) {
        s_bg2.t = 300;
        s_bg2.phase = (s_bg2.phase + 1) & 3;
    }
}

// --- colour cycles --------------------------------------------------------------------------------

constexpr ColourCycleRow kCycle3[] = {
    {0, 300, {48, 126, 158}, {48, 137, 158}},     {300, 600, {48, 137, 158}, {158, 48, 147}},
    {600, 900, {158, 48, 147}, {158, 53, 48}},    {900, 1200, {158, 53, 48}, {147, 158, 48}},
    {1200, 1500, {147, 158, 48}, {48, 126, 158}},
};
// In these cycles a row starts with the colour the row before ended with, and the last row ends on
// the first row's colour. A colour changed in one place only would make the cycle jump.
constexpr ColourCycleRow kCycle4[] = {
    {0, 120, {131, 238, 219}, {131, 150, 238}},   {120, 240, {131, 150, 238}, {185, 131, 238}},
    {240, 360, {185, 131, 238}, {238, 144, 131}}, {360, 480, {238, 144, 131}, {238, 206, 131}},
    {480, 600, {238, 206, 131}, {190, 230, 131}}, {600, 720, {190, 230, 131}, {131, 238, 219}},
};
constexpr ColourCycleRow kCycle10[] = {
    {0, 300, {177, 135, 156}, {202, 145, 143}},     {300, 600, {202, 145, 143}, {207, 183, 136}},
    {600, 900, {207, 183, 136}, {159, 182, 118}},   {900, 1200, {159, 182, 118}, {149, 177, 169}},
    {1200, 1500, {149, 177, 169}, {155, 128, 188}}, {1500, 1800, {155, 128, 188}, {177, 135, 156}},
};
// Blends of 400 steps alternate with rests of 600, written as rows with the same colour at both
// ends.
constexpr ColourCycleRow kCycle15[] = {
    {0, 400, {128, 128, 128}, {115, 115, 105}},     {400, 1000, {115, 115, 105}, {115, 115, 105}},
    {1000, 1400, {115, 115, 105}, {97, 115, 85}},   {1400, 2000, {97, 115, 85}, {97, 115, 85}},
    {2000, 2400, {97, 115, 85}, {81, 163, 100}},    {2400, 3000, {81, 163, 100}, {81, 163, 100}},
    {3000, 3400, {81, 163, 100}, {54, 82, 136}},    {3400, 4000, {54, 82, 136}, {54, 82, 136}},
    {4000, 4400, {54, 82, 136}, {128, 122, 204}},   {4400, 5000, {128, 122, 204}, {128, 122, 204}},
    {5000, 5400, {128, 122, 204}, {128, 128, 128}}, {5400, 6000, {128, 128, 128}, {128, 128, 128}},
};
constexpr ColourCycleRow kCycle16[] = {
    {0, 120, {128, 128, 128}, {112, 96, 80}},   {120, 240, {112, 96, 80}, {96, 128, 80}},
    {240, 360, {96, 128, 80}, {96, 160, 112}},  {360, 480, {96, 160, 112}, {96, 160, 176}},
    {480, 600, {96, 160, 176}, {112, 96, 208}}, {600, 720, {112, 96, 208}, {128, 128, 128}},
};
// The rows are 120 steps long to match the skyAdvance that Frame21 grants after a flight: the sky
// moves on by one row per flight and is back at the start after four.
constexpr ColourCycleRow kCycle21[] = {
    {0, 120, {232, 168, 224}, {232, 219, 168}},
    {120, 240, {232, 219, 168}, {168, 232, 198}},
    {240, 360, {168, 232, 198}, {178, 168, 232}},
    {360, 480, {178, 168, 232}, {232, 168, 224}},
};

// Tinted pictures (10, 15, 16): the picture's pieces times the cycle's colour.
struct {
    int time[3] = {};  // 10, 15, 16
} s_tints;

// Draws with the current time and then steps it, wrapping at the end of the last row. The table's
// length comes from its type, so a cycle can gain rows without a change here.
template <int N>
void DrawTinted(int number, int which, const ColourCycleRow (&cycle)[N], int layer) {
    DrawSixPieceTinted(Base(number), CycleAt(cycle, s_tints.time[which]), layer);
    s_tints.time[which] = (s_tints.time[which] + 1) % cycle[N - 1].to;
}

// --- 3: sky colours and parts orbiting a centre ---------------------------------------------------

struct OrbitPart {
    KezRect source;
    // theta is the place on the orbit and phi the part's own turn, both in angle units; radius is
    // in px and speed in angle units a step.
    int theta, radius, speed, phi;
};
constexpr OrbitPart kOrbit[5] = {
    {{88, 0, 256, 88}, 0, 200, 2, 0},          {{88, 96, 256, 184}, 1792, 250, 4, 0},
    {{200, 184, 256, 256}, 3072, 300, 6, 0},   {{0, 0, 88, 168}, 2048, 350, 8, 2048},
    {{0, 184, 200, 256}, 2560, 400, 10, 3072},
};
struct {
    OrbitPart parts[5];
    int time = 0;
} s_bg3;

constexpr BgPicture kPictures3[] = {{"bgall021", 6, kKey}, {"bgobj023", 1, kKey}};

int Init3() {
    // The frame changes theta and phi, so it works on a copy and the constant table can restart
    // it.
    std::copy(kOrbit, kOrbit + 5, s_bg3.parts);
    s_bg3.time = 0;
    return 1;
}

void Frame3() {
    const int base = Base(3);
    FillScreen(CycleAt(kCycle3, s_bg3.time), 1);
    s_bg3.time = (s_bg3.time + 1) % 1500;
    DrawBackground(base, 1);
    for (int k = 0; k < 5; ++k) {
        OrbitPart& part = s_bg3.parts[k];
        const int w = part.source.right - part.source.left, h = part.source.bottom - part.source.top;
        // Multiplying by 4096 and dividing by 256 turns a radius in px into 1/16 px: 200 becomes
        // 3200. The orbit's centre, 5111 and 1582, is at about 319 and 99 px.
        const int x = 5111 + part.radius * Cos(part.theta) / 256;
        const int y = 1582 + part.radius * SinTable(part.theta) / 256;
        // The first two parts stay upright while they circle; the others turn along with their
        // orbit.
        const int turn = k < 2 ? part.phi : part.phi + part.theta;
        DrawTurnedBox(base + 6, part.source, w, h, x, y, turn, 128, k < 3 ? 2 : 3);
        part.theta += part.speed;
        // The third part also spins on its own, by 34 units a step.
        if (k == 2) part.phi += 34;
    }
}

// --- 4: a flyer unveils a second picture, a sweep hides it again -------------------------------

struct {
    int x = 0, y = -1;  // 1/16 px; y -1: no flyer
    int speed = 85;
    int counter = 0;
    // Set while some of the second picture may show, both during the flight and during the sweep
    // after it.
    int unveil = 0;
    // Steps until the next flyer. It stays at 0 during a flight and is set again when the flyer
    // has left.
    int delay = 300;
    int time = 0;
} s_bg4;

constexpr BgPicture kPictures4[] = {{"bgall016", 6, kKey}, {"bgall017", 6, kKey}, {"bgobj009", 1, kKey}};

int Init4() {
    s_bg4.x = 0;
    s_bg4.y = -1;
    s_bg4.speed = 85;
    s_bg4.counter = 0;
    s_bg4.unveil = 0;
    s_bg4.delay = 300;
    s_bg4.time = 0;
    return 1;
}

void Frame4() {
    const int base = Base(4);
    FillScreen(CycleAt(kCycle4, s_bg4.time), 1);
    s_bg4.time = (s_bg4.time + 1) % 720;
    DrawBackground(base, 1);
    // x has two uses: the flyer's left edge while y is set, and the edge of the hiding sweep
    // afterwards.
    const bool flying = s_bg4.y != -1;
    if (s_bg4.unveil) {
        if (flying) {
            // The second picture shows from the left edge to 32 px past the flyer's x, so its edge
            // stays behind the 88 px wide sprite.
            DrawSixPieceBetween(base + 6, 0, s_bg4.x / 16 + 32, 2);
        } else {
            // The sweep starts at x = 0 and what remains is the part to its right, from an even
            // pixel on. At 85 units a step it passes 10240 after 121 steps, well before the
            // 660-step delay brings the next flyer.
            DrawSixPieceBetween(base + 6, (s_bg4.x / 16) & ~1, 640, 2);
            s_bg4.x += s_bg4.speed;
            if (s_bg4.x > 10240) s_bg4.unveil = 0;
        }
    }
    if (flying) {
        // The two flyer pictures change places every 8 steps.
        const KezRect source = (s_bg4.counter & 8) ? KezRect{88, 0, 176, 80} : KezRect{0, 0, 88, 80};
        GrpDrawSprite(s_bg4.x / 16 + 44, s_bg4.y / 16 + 40, base + 12, &source, 2);
        s_bg4.x += s_bg4.speed;
        s_bg4.counter += 1;
        // Past 640 px the flyer is gone. y = -1 ends the flight, and x = 0 hands the same variable
        // to the sweep.
        if (s_bg4.x > 10240) {
            s_bg4.y = -1;
            s_bg4.x = 0;
            s_bg4.delay = 660;
        }
    }
    if (s_bg4.delay > 0 && --s_bg4.delay == 0) {
        // Starts 88 px left of the screen, one sprite width. The height is 64 to 312 px in steps
        // of 8.
        s_bg4.x = -1408;
        s_bg4.unveil = 1;
        s_bg4.y = ((Random() & 248) + 64) * 16;
    }
}

// --- 5, 6, 17: still pictures; 8: a tile by board width -------------------------------------------

constexpr BgPicture kPictures5[] = {{"bgall024", 6, kNoKey}};
constexpr BgPicture kPictures6[] = {{"bgall036", 6, kNoKey}};
constexpr BgPicture kPictures17[] = {{"bgall029", 6, kNoKey}};

// One function per background number, because the table holds plain function pointers that take no
// argument.
template <int Number>
void FrameStill() {
    DrawBackground(Base(Number), 2);
}

constexpr BgPicture kPictures8[] = {
    {"Bgall038", 1, kNoKey}, {"Bgall039", 1, kNoKey}, {"Bgall040", 1, kNoKey}};

void Frame8() {
    // The clamp keeps an unexpected variant within the three loaded pictures.
    const int slot = Base(8) + std::clamp(g_stage.boardVariant, 0, 2);
    static constexpr KezRect kTile{0, 0, 88, 88};
    // The size does not divide the screen evenly, so the last row and column reach past it: 8
    // columns cover 704 px and 6 rows 528 px.
    for (int y = 0; y < 480; y += 88)
        for (int x = 0; x < 640; x += 88) GrpDrawSprite(x + 44, y + 44, slot, &kTile, 2);
}

// --- 7: spinning tiles drop in, an arc sprite fades them, they return -------------------------

struct Tile {
    // side, x, y and startHeight are in 1/16 px, and spin is in angle units a step at full speed.
    int side, x, y, spin, slotOffset, startHeight;
};
constexpr Tile kTiles[5] = {
    {3072, 1984, 5760, 16, 7, 8192},    {1408, 3008, 3584, -33, 8, 10240}, {3072, 5184, 4096, 16, 9, 12288},
    {2432, 7616, 5312, -18, 10, 14336}, {2432, 8384, 2880, 18, 11, 16384},
};
struct {
    int height[5];
    int angle[5];
    int alpha[5];
    // Share of the full spin, 0 to 4096; it lets the tiles gather speed together.
    int factor = 0;  // spin x 4096
    int phase = 0;
    int timer = 0;
    // arcX is the sprite's last x and decides in phase 3 which tiles fade.
    int arcAngle = 0, arcTimer = 0, arcX = 10240;
} s_bg7;

constexpr BgPicture kPictures7[] = {{"bgall020", 6, kNoKey}, {"bgobj017", 1, kKey}, {"bgobj018", 1, kKey},
                                    {"bgobj019", 1, kKey},   {"bgobj020", 1, kKey}, {"bgobj021", 1, kKey},
                                    {"bgobj022", 1, kKey}};

int Init7() {
    for (int k = 0; k < 5; ++k) {
        s_bg7.height[k] = kTiles[k].startHeight;
        s_bg7.angle[k] = 0;
        s_bg7.alpha[k] = 128;
    }
    s_bg7.factor = 0;
    s_bg7.phase = 0;
    s_bg7.timer = 0;
    s_bg7.arcAngle = s_bg7.arcTimer = 0;
    s_bg7.arcX = 10240;
    return 1;
}

void Frame7() {
    const int base = Base(7);
    DrawBackground(base, 1);
    for (int k = 0; k < 5; ++k) {
        const Tile& tile = kTiles[k];
        const KezRect source{0, 0, tile.side / 16, tile.side / 16};
        DrawTurnedBox(base + tile.slotOffset, source, tile.side / 16, tile.side / 16, tile.x - 9,
                      tile.y - s_bg7.height[k] - 18, s_bg7.angle[k], s_bg7.alpha[k], 2);
        // The integer division holds a tile still while the product is under 4096: a spin of 16
        // starts to show at factor 256 and gives 8 a step at 2048.
        s_bg7.angle[k] += tile.spin * s_bg7.factor / 4096;
    }
    // This runs before the switch so that phase 3 compares the tiles with this step's arcX and not
    // with the one left from the last sweep.
    if (s_bg7.arcTimer > 0) {
        // The sprite enters at (6400 + 6144) / 16 = 784 px, right of the screen, and the falling
        // angle carries it up over the middle and down on the left.
        const int x = Cos(s_bg7.arcAngle) * 400 / 256 + 6144;
        const int y = SinTable(s_bg7.arcAngle) + 8192;
        static constexpr KezRect kArc{0, 0, 256, 232};
        GrpDrawSprite(x / 16, y / 16, base + 6, &kArc, 2);
        s_bg7.arcX = x;
        s_bg7.arcAngle -= 7;
        // Falls by the same 7 as the angle, so 2432 is the angle swept, a little more than half a
        // turn, in 348 steps.
        s_bg7.arcTimer -= 7;
    }
    switch (s_bg7.phase) {
        case 0: {
            // Phase 0, the fall: 8 px a step, with the last bit cut to land at exactly 0. The
            // tiles start at different heights, so the phase waits until the five have landed.
            int landed = 0;
            for (int& h : s_bg7.height) {
                h = h <= 128 ? 0 : h - 128;
                landed += h == 0;
            }
            if (landed == 5) s_bg7.phase = 1;
            break;
        }
        case 1:
            // Phase 1 takes 316 steps to reach the full spin, capped at 4096 so that the test
            // below can match.
            s_bg7.factor = std::min(s_bg7.factor + 13, 4096);
            if (s_bg7.factor == 4096) {
                s_bg7.phase = 2;
                s_bg7.timer = 600;
            }
            break;
        case 2:
            if (--s_bg7.timer <= 0) {
                s_bg7.phase = 3;
                s_bg7.arcAngle = 0;
                s_bg7.arcTimer = 2432;
            }
            break;
        case 3: {
            int faded = 0;
            for (int k = 0; k < 5; ++k) {
                // A tile begins to fade once the sprite is to the left of it and is gone 64 steps
                // later.
                if (kTiles[k].x > s_bg7.arcX) s_bg7.alpha[k] = std::max(0, s_bg7.alpha[k] - 2);
                faded += s_bg7.alpha[k] == 0;
            }
            if (faded == 5) {
                s_bg7.arcX = 10240;
                s_bg7.phase = 4;
                s_bg7.timer = 600;
            }
            break;
        }
        case 4:
            if (--s_bg7.timer <= 0) s_bg7.phase = 5;
            break;
        default:
            // Back above the screen for another round, 2048 units higher than at init, which is 16
            // more steps of falling. The angles are kept, but the tiles fall without spinning
            // because factor is 0 again.
            for (int k = 0; k < 5; ++k) {
                s_bg7.alpha[k] = 128;
                s_bg7.height[k] = 10240 + 2048 * k;
            }
            s_bg7.factor = 0;
            s_bg7.phase = 0;
            break;
    }
}

// --- 9: a faint copy of the second picture shakes sideways once --------------------------------

struct {
    int offset = 0, sign = 1, wait = 60, amplitude = 0;
} s_bg9;

constexpr BgPicture kPictures9[] = {{"bgall033", 6, kNoKey}, {"bgall032", 6, kNoKey}};

// Needed for another shake: at the end amplitude rests at 0 with wait also at 0, and the frame
// alone does not start again.
int Init9() {
    s_bg9.offset = 0;
    s_bg9.sign = 1;
    s_bg9.wait = 60;
    s_bg9.amplitude = 0;
    return 1;
}

void Frame9() {
    const int base = Base(9);
    DrawBackground(base, 1);
    DrawSixPieceAlphaAt(base + 6, s_bg9.offset / 16, kSixPieceTop, 32, 2);
    if (s_bg9.wait > 0) {
        if (--s_bg9.wait == 0) s_bg9.amplitude = 2048;
        return;
    }
    const int b = s_bg9.amplitude;
    const int c = SinTable(b);
    // Near both ends of the run the small sine is used as it is. In between, a random part of 0 to
    // 1792 is added to a ramp that peaks in the middle: at b = 1024 the result is 1024 to 2816, or
    // 64 to 176 px.
    const int d = c <= 240 ? c : (Random() & 1792) + 2 * std::min(b, 2048 - b) - 1024;
    s_bg9.offset = s_bg9.sign * d;
    // The side changes every step, which makes the movement a shake.
    s_bg9.sign = -s_bg9.sign;
    // Steps of 1 near the ends and 64 between them: 65 steps from 2048 to 1983, 30 to 63 and 63 to
    // 0, 158 in all.
    s_bg9.amplitude = std::max(0, b - (b < 64 || b >= 1984 ? 1 : 64));
}

// --- 10, 15, 16: tinted pictures ---------------------------------------------------------------

constexpr BgPicture kPictures10[] = {{"bgall035", 6, kNoKey}};
constexpr BgPicture kPictures15[] = {{"bgall034", 6, kNoKey}};
constexpr BgPicture kPictures16[] = {{"bgall030", 6, kNoKey}};

int Init10() {
    s_tints.time[0] = 0;
    return 1;
}
int Init15() {
    s_tints.time[1] = 0;
    return 1;
}
int Init16() {
    s_tints.time[2] = 0;
    return 1;
}
void Frame10() {
    DrawTinted(10, 0, kCycle10, 2);
}
void Frame15() {
    DrawTinted(15, 1, kCycle15, 1);
}
void Frame16() {
    DrawTinted(16, 2, kCycle16, 2);
}

// --- 11 and 25: decorations shown in turn ------------------------------------------------------

struct Decoration {
    int slotOffset;
    KezRect source;
    int left, top;  // the box the sprite is centred on
};

// The table gives the left and top edge but the sprite call takes a centre, so half the size is
// added, in floating point to keep the half pixel of odd sizes such as 105.
void DrawDecoration(int base, const Decoration& d, int alpha) {
    const int w = d.source.right - d.source.left, h = d.source.bottom - d.source.top;
    GrpDrawSpriteAlpha(alpha, base + d.slotOffset, static_cast<float>(d.left) + Pixel(w) / 2.0f,
                       static_cast<float>(d.top) + Pixel(h) / 2.0f, &d.source, 2);
}

// The sixth row is no turn of its own: it is drawn together with the third, so Advance is given 5.
constexpr Decoration kDecorations11[6] = {
    {6, {0, 0, 192, 224}, 0, -16},   {7, {0, 0, 192, 160}, 200, 16},  {8, {0, 0, 160, 256}, 470, 96},
    {9, {0, 0, 192, 128}, 400, 352}, {10, {0, 0, 160, 224}, 16, 224}, {11, {0, 0, 160, 128}, 470, 352},
};
CrossFade s_bg11;

void DrawDecoration11(int base, int index, int alpha) {
    DrawDecoration(base, kDecorations11[index], alpha);
    // The third decoration is two pictures, one above the other.
    if (index == 2) DrawDecoration(base, kDecorations11[5], alpha);
}

constexpr BgPicture kPictures11[] = {
    {"bgall031", 6, kNoKey}, {"bgobj028", 1, kNoKey}, {"bgobj029", 1, kNoKey},  {"bgobj030_0", 1, kNoKey},
    {"bgobj031", 1, kNoKey}, {"bgobj032", 1, kNoKey}, {"bgobj030_1", 1, kNoKey}};

int Init11() {
    s_bg11 = CrossFade{};
    return 1;
}

void Frame11() {
    const int base = Base(11);
    DrawBackground(base, 1);
    // The two alphas add up to 128: at fade 32 the old decoration has 32 and the new one 96.
    // previous is negative when there is no earlier decoration to fade out.
    if (s_bg11.fade > 0) {
        if (s_bg11.previous >= 0) DrawDecoration11(base, s_bg11.previous, s_bg11.fade);
        DrawDecoration11(base, s_bg11.current, 128 - s_bg11.fade);
    } else {
        DrawDecoration11(base, s_bg11.current, 128);
    }
    s_bg11.Advance(5, 60);
}

// Rows 7 and 8 form one group, so nine rows make the eight turns passed to Advance.
constexpr Decoration kDecorations25[9] = {
    {7, {171, 256, 256, 384}, 16, 152}, {6, {0, 0, 104, 105}, 16, 270},   {6, {0, 107, 104, 210}, 32, 370},
    {6, {104, 112, 208, 216}, 512, 48}, {7, {0, 256, 96, 384}, 536, 136}, {7, {96, 256, 170, 384}, 544, 254},
    {6, {104, 0, 216, 112}, 508, 370},  {6, {216, 0, 256, 104}, 40, 48},  {6, {208, 112, 232, 216}, 80, 48},
};
CrossFade s_bg25;

void DrawGroup25(int base, int group, int alpha) {
    DrawDecoration(base, kDecorations25[group], alpha);
    if (group == 7) DrawDecoration(base, kDecorations25[8], alpha);
}

constexpr BgPicture kPictures25[] = {
    {"bgall005", 6, kNoKey}, {"bgobj002aaa_0", 1, kKey}, {"bgobj002aaa_1", 1, kKey}};

int Init25() {
    s_bg25 = CrossFade{};
    // The sequence opens with the group of two instead of group 0.
    s_bg25.current = 7;
    return 1;
}

void Frame25() {
    const int base = Base(25);
    DrawBackground(base, 1);
    if (s_bg25.fade > 0) {
        if (s_bg25.previous >= 0) DrawGroup25(base, s_bg25.previous, s_bg25.fade);
        DrawGroup25(base, s_bg25.current, 128 - s_bg25.fade);
    } else {
        DrawGroup25(base, s_bg25.current, 128);
    }
    s_bg25.Advance(8, 300);
}

// --- 12: spinning flakes falling behind an additive picture -------------------------------------

struct Flake {
    KezRect source;
    // x and y are scaled to 1/16 px by Init12; spin is in angle units a step.
    int x, y, spin;  // start position in px
};
constexpr Flake kFlakes[6] = {
    {{0, 0, 152, 152}, 50, 300, 16},      {{0, 152, 96, 248}, 100, 200, 24},
    {{96, 152, 160, 216}, 200, 100, 48},  {{160, 0, 240, 80}, 150, 0, 40},
    {{152, 80, 224, 152}, 100, -100, 40}, {{160, 152, 248, 240}, 200, -200, 32},
};
struct {
    int x[6], y[6], angle[6];  // 1/16 px
} s_bg12;

constexpr BgPicture kPictures12[] = {{"bgall015", 6, kNoKey}, {"bgobj006", 1, kKey}};

int Init12() {
    for (int k = 0; k < 6; ++k) {
        s_bg12.x[k] = kFlakes[k].x * 16;
        s_bg12.y[k] = kFlakes[k].y * 16;
        s_bg12.angle[k] = 0;
    }
    return 1;
}

void Frame12() {
    const int base = Base(12);
    FillScreen(GrpColor{0, 0, 0}, 1);
    for (int k = 0; k < 6; ++k) {
        const Flake& flake = kFlakes[k];
        const int w = flake.source.right - flake.source.left, h = flake.source.bottom - flake.source.top;
        // The added 2551 moves the start range of 0 to 319 px right by about 159 px, to the middle
        // of the screen.
        DrawTurnedBox(base + 6, flake.source, w, h, s_bg12.x[k] + 2551, s_bg12.y[k] - 9, s_bg12.angle[k], 80,
                      2);
        s_bg12.angle[k] += flake.spin;
        s_bg12.y[k] += 16;
        // h * 8 is half the height in 1/16 px, so the flake turns back once its upper edge is
        // below 512 px. It goes up by 640 px and gets a new column: with h = 152, y = 9424 becomes
        // -816.
        if (s_bg12.y[k] - h * 8 > 8192) {
            s_bg12.y[k] -= 10240;
            s_bg12.x[k] = ((Random() & 4095) % 320) * 16;
        }
    }
    // Added on top of the flakes, the picture hides nothing: where it is black the flakes show
    // unchanged.
    g_grpRenderState.blend = GRP_BLEND_ADD;
    DrawBackground(base, 2);
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
}

// --- 13 and 24: three pictures in turn -----------------------------------------------------------

CrossFade s_bg13, s_bg24;

constexpr BgPicture kPictures13[] = {
    {"bgall006", 6, kNoKey}, {"bgall007", 6, kNoKey}, {"bgall008", 6, kNoKey}};
constexpr BgPicture kPictures24[] = {
    {"bgall012", 6, kNoKey}, {"bgall013", 6, kNoKey}, {"bgall014", 6, kNoKey}};

// The first picture is shown whole for 600 steps, with no fade at the start.
int RestartThree(CrossFade& turn) {
    turn = CrossFade{};
    turn.fade = 0;
    turn.hold = 600;
    return 1;
}
int Init13() {
    return RestartThree(s_bg13);
}
int Init24() {
    return RestartThree(s_bg24);
}

// The old picture stays whole under the new one while it fades in.
void DrawThree(int base, CrossFade& turn) {
    if (turn.fade > 0) {
        // A picture takes six slots, so picture 2 starts at base + 12. previous is negative while
        // there is no older picture.
        if (turn.previous >= 0) DrawBackground(base + 6 * turn.previous, 2);
        DrawBackgroundAlpha(base + 6 * turn.current, 128 - turn.fade, 2);
    } else {
        DrawBackground(base + 6 * turn.current, 2);
    }
    turn.Advance(3, 600);
}
void Frame13() {
    DrawThree(Base(13), s_bg13);
}
void Frame24() {
    DrawThree(Base(24), s_bg24);
}

// --- 14: a pulsing overlay ---------------------------------------------------------------------

int s_bg14Phase = 0;  // never reset

constexpr BgPicture kPictures14[] = {{"bgall026", 6, kNoKey}, {"bgall025", 6, kNoKey}};

void Frame14() {
    const int base = Base(14);
    DrawBackground(base, 1);
    // The cosine divided by 32 peaks at 128. Its negative half draws nothing, so the overlay is
    // away for half of a cycle of about 1365 steps.
    const int alpha = Cos(s_bg14Phase) / 32;
    if (alpha > 0) DrawBackgroundAlpha(base + 6, alpha, 2);
    s_bg14Phase = (s_bg14Phase + 3) & 4095;
}

// --- 18: a wheel and a glowing disc turn and sink; objects thrown across ------------------------

struct {
    int wheelAngle = 0, wheelY = 4096;
    int discAngle = 0, discY = 0;
    // Different first waits keep the three objects from setting out together.
    int timer[3] = {300, 360, 420};
    int moving[3] = {};
    int x[3] = {}, y[3] = {}, speed[3] = {};
} s_bg18;

constexpr BgPicture kPictures18[] = {
    {"bgall019", 6, kNoKey}, {"bgobj014_0", 1, kKey}, {"bgobj014_1", 1, kKey}, {"bgobj015", 1, kKey},
    {"bgobj016_0", 1, kKey}, {"bgobj016_1", 1, kKey}, {"bgobj016_2", 1, kKey}};

int Init18() {
    // Assigning an empty value brings back the defaults written above, among them wheelY 4096 and
    // the three timers.
    s_bg18 = {};
    return 1;
}

void Frame18() {
    const int base = Base(18);
    DrawBackground(base, 1);
    // The wheel, a 416 x 287 px rectangle about its pivot, in three quads.
    const int pivotX = 6912 - 9, pivotY = s_bg18.wheelY - 9;
    // The edges are distances from the pivot in 1/16 px and match between the quads, 1344 across
    // and 1312 down. With one pivot and one angle for the three, the wheel turns as a single
    // picture.
    DrawTurnedRect(base + 9, KezRect{0, 0, 256, 256}, -2752, -2784, 1344, 1312, pivotX, pivotY,
                   s_bg18.wheelAngle, 128, 2);
    DrawTurnedRect(base + 10, KezRect{0, 0, 160, 256}, 1344, -2784, 3904, 1312, pivotX, pivotY,
                   s_bg18.wheelAngle, 128, 2);
    DrawTurnedRect(base + 11, KezRect{0, 0, 256, 31}, -2752, 1312, 1344, 1808, pivotX, pivotY,
                   s_bg18.wheelAngle, 128, 2);
    static constexpr KezRect kDisc{0, 0, 252, 256};
    // Two pictures lie on the same spot, the second at half the alpha of the first; they share
    // position and angle so that they stay together.
    DrawTurnedBox(base + 6, kDisc, 252, 256, 2560 - 9, s_bg18.discY - 9, s_bg18.discAngle, 64, 2);
    DrawTurnedBox(base + 7, kDisc, 252, 256, 2560 - 9, s_bg18.discY - 9, s_bg18.discAngle, 32, 2);
    s_bg18.wheelAngle += 13;
    s_bg18.discAngle += 22;
    s_bg18.wheelY += 8;
    // Past 768 px the wheel goes up by 1024 px to -256 px. At 8 units a step the round takes 2048
    // steps; the disc sinks faster, at 12.
    if (s_bg18.wheelY > 12288) s_bg18.wheelY -= 16384;
    s_bg18.discY += 12;
    if (s_bg18.discY > 12288) s_bg18.discY -= 16384;

    static constexpr KezRect kThrown{0, 0, 100, 104};
    for (int k = 0; k < 3; ++k) {
        if (!s_bg18.moving[k]) {
            if (--s_bg18.timer[k] <= 0) {
                s_bg18.moving[k] = 1;
                s_bg18.x[k] = 10240;
                // Enters at the right edge, 64 to 127 px down. The speed of -48 loses 1 a step, so
                // the object climbs for 48 steps and then falls.
                s_bg18.y[k] = ((Random() & 63) | 64) * 16;
                s_bg18.speed[k] = -48;
            }
            continue;
        }
        // Full alpha down to 300 px, then one less per pixel: 428 - 300 = 128 and 428 - 428 = 0.
        // The object is taken away just after it has faded out, when y passes 6863.
        const int alpha = s_bg18.y[k] <= 4800 ? 128 : 428 - s_bg18.y[k] / 16;
        GrpDrawSpriteAlpha(alpha, base + 8, Pixel(s_bg18.x[k] / 16 + 50), Pixel(s_bg18.y[k] / 16 + 52),
                           &kThrown, 2);
        s_bg18.x[k] -= 48;
        s_bg18.y[k] += s_bg18.speed[k];
        s_bg18.speed[k] += 1;
        if (s_bg18.y[k] > 6863) {
            s_bg18.moving[k] = 0;
            // The next throw follows after 360, 420, 480 or 540 steps.
            s_bg18.timer[k] = (Random() & 3) * 60 + 360;
        }
    }
}

// --- 19: a clock with fast hands, a second dial, drifting pieces --------------------------------

struct ClockItem {
    int w, h, x, y, speed;  // px, start px, 1/16 px a frame
};
// Items 0 and 1 are the clock face and the second dial, 6 to 8 the drifting pieces. Rows 2 to 5
// stay at zero and are not drawn from here; the hands take their place from items 0 and 1.
constexpr ClockItem kClockItems[9] = {
    {400, 400, 460, 0, 8},   {256, 256, 160, 384, 12},  {32, 144, 0, 0, 0},
    {32, 144, 0, 0, 0},      {32, 144, 0, 0, 0},        {32, 144, 0, 0, 0},
    {80, 192, 64, 256, -48}, {152, 112, 576, 512, -80}, {152, 144, 320, 0, 32},
};
struct {
    int x[9], y[9];
    // clock and dial are angles that grow without wrapping, because the slower hands divide them:
    // cut to one turn, they would jump back.
    int clock = 0, dial = 0, turn8 = 0;
} s_bg19;

constexpr BgPicture kPictures19[] = {
    {"bgall018", 6, kNoKey}, {"bgobj010", 1, kKey},   {"bgobj011_0", 1, kKey}, {"bgobj011_1", 1, kKey},
    {"bgobj011_2", 1, kKey}, {"bgobj011_3", 1, kKey}, {"bgobj012", 1, kKey},   {"bgobj013", 1, kKey}};

int Init19() {
    for (int i = 0; i < 9; ++i) {
        s_bg19.x[i] = kClockItems[i].x * 16;
        s_bg19.y[i] = kClockItems[i].y * 16;
    }
    s_bg19.clock = s_bg19.dial = s_bg19.turn8 = 0;
    return 1;
}

// Draws a 32 x 144 px hand that turns about a point 19 px above its lower end (304 / 16).
void DrawHand(int base, const KezRect& source, int pivotX, int pivotY, int angle) {
    DrawTurnedRect(base + 6, source, -256, -2000, 256, 304, pivotX, pivotY, angle, 128, 2);
}

void Frame19() {
    const int base = Base(19);
    DrawBackground(base, 1);
    const int faceX = s_bg19.x[0] - 9, faceY = s_bg19.y[0] - 9;
    const int faceTurn = s_bg19.clock / 1440;
    // The face is one 400 x 400 quad cut at 256 px into four pictures.
    DrawTurnedRect(base + 7, KezRect{0, 0, 256, 256}, -3200, -3200, 896, 896, faceX, faceY, faceTurn, 128, 2);
    DrawTurnedRect(base + 8, KezRect{0, 0, 144, 256}, 896, -3200, 3200, 896, faceX, faceY, faceTurn, 128, 2);
    DrawTurnedRect(base + 9, KezRect{0, 0, 256, 144}, -3200, 896, 896, 3200, faceX, faceY, faceTurn, 128, 2);
    DrawTurnedRect(base + 10, KezRect{0, 0, 144, 144}, 896, 896, 3200, 3200, faceX, faceY, faceTurn, 128, 2);
    DrawTurnedBox(base + 11, KezRect{0, 0, 256, 256}, 256, 256, s_bg19.x[1], s_bg19.y[1], s_bg19.dial / 10,
                  128, 2);
    // The divisors give the hands of a clock: the second hand here turns 12 times as fast as the
    // first, and the last 60 times as fast as the second. At 136 units a step the last needs about
    // 30 steps for a turn.
    DrawHand(base, KezRect{64, 0, 96, 144}, faceX, faceY, s_bg19.clock / 720);
    DrawHand(base, KezRect{32, 0, 64, 144}, faceX, faceY, s_bg19.clock / 60);
    DrawHand(base, KezRect{0, 0, 32, 144}, faceX, faceY, s_bg19.clock);
    DrawHand(base, KezRect{96, 0, 128, 144}, s_bg19.x[1], s_bg19.y[1], s_bg19.dial);
    static constexpr KezRect kPieces[3] = {{152, 0, 232, 192}, {0, 144, 152, 256}, {0, 0, 152, 144}};
    // The first piece stays upright, the second lies a quarter turn over and the third spins.
    const int turns[3] = {0, 1024, s_bg19.turn8};
    for (int i = 6; i < 9; ++i)
        DrawTurnedBox(base + 12, kPieces[i - 6], kClockItems[i].w, kClockItems[i].h, s_bg19.x[i], s_bg19.y[i],
                      turns[i - 6], 128, 2);
    // The moving items wrap round a 2048 px loop.
    for (int i : {0, 1, 6, 7, 8}) {
        const int speed = kClockItems[i].speed, h = 16 * kClockItems[i].h;
        s_bg19.y[i] += speed;
        // The whole height is allowed for before an item jumps: the face, h = 6400, goes on to
        // 14592 and then returns 2048 px higher, at about -18176. Items with a negative speed do
        // the same at the top.
        if (speed > 0 && s_bg19.y[i] - h > 8192) s_bg19.y[i] -= 32768;
        if (speed < 0 && s_bg19.y[i] + h < 0) s_bg19.y[i] += 32768;
    }
    s_bg19.clock += 136;
    s_bg19.dial += 22;
    s_bg19.turn8 += 13;
}

// --- 20: a band scrolling sideways over a still lower band ---------------------------------------

constexpr BgPicture kPictures20[] = {{"bgall002_0", 1, kKey},   {"bgall002_1", 1, kKey},
                                     {"bgall002_2", 1, kKey},   {"bgall003_0", 1, kNoKey},
                                     {"bgall003_1", 1, kNoKey}, {"bgall003_2", 1, kNoKey}};

void Frame20() {
    const int base = Base(20);
    const int upper[3] = {base + 3, base + 4, base + 5};
    DrawStrip(upper, 256, 112, -s_bandScroll / 16, 1);
    // Counts up here and down in 22 and 27. Each of them keeps it in 0..10239, which is 640 px, so
    // the next one can take over whatever value it finds.
    s_bandScroll = (s_bandScroll + 4) % 10240;
    // The still band is drawn on layer 2, in front of the scrolling one on layer 1.
    for (int column = 0; column < 3; ++column) {
        const KezRect source{0, 0, kPieceWidth[column], 256};
        GrpDrawSprite(kPieceLeft[column] + kPieceWidth[column] / 2, 368, base + column, &source, 2);
    }
    // Fixed sprites from the right half of the third picture, 16 px above their boxes.
    static constexpr struct {
        KezRect source;
        int left, top;
    } kSprites[6] = {
        {{128, 0, 184, 40}, 576, 216}, {{128, 40, 184, 120}, 511, 176},  {{128, 128, 184, 256}, 192, 128},
        {{184, 0, 256, 128}, 56, 128}, {{182, 128, 256, 192}, 437, 192}, {{182, 192, 256, 256}, 246, 192},
    };
    for (const auto& sprite : kSprites) {
        const int w = sprite.source.right - sprite.source.left, h = sprite.source.bottom - sprite.source.top;
        const KezRect dest{sprite.left, sprite.top - 16, sprite.left + w, sprite.top - 16 + h};
        GrpDrawSpriteRect(&dest, base + 2, &sprite.source, 2);
    }
}

// --- 21: a flock crossing the sky now and then ------------------------------------------------------

struct {
    int counter[16];
    // Direction of flight in angle units; the birds' places in the formation are turned by it too.
    int heading = 0;
    int x = 0, y = 0;  // 1/16 px
    int speed = 0;
    int countdown = 0;
    int skyTime = 0, skyAdvance = 0;
} s_bg21;

constexpr BgPicture kPictures21[] = {{"bgobj033_0", 1, kKey},
                                     {"bgobj034b", 1, kKey},
                                     {"bgobj035b", 1, kKey},
                                     {"bgobj036b", 1, kKey},
                                     {"bgobj033_1", 1, kKey}};

int Init21() {
    // Random starting points, so that the birds do not all beat their wings together.
    for (int& counter : s_bg21.counter) counter = Random() & 255;
    s_bg21.heading = 0;
    s_bg21.x = s_bg21.y = 0;
    s_bg21.speed = 0;
    // With countdown and speed both 0 the first frame sets off a flight at once.
    s_bg21.countdown = 0;
    s_bg21.skyTime = 0;
    s_bg21.skyAdvance = 0;
    return 1;
}

void Frame21() {
    const int base = Base(21);
    s_bg21.x += Cos(s_bg21.heading) * s_bg21.speed / 4096;
    s_bg21.y += SinTable(s_bg21.heading) * s_bg21.speed / 4096;
    if (--s_bg21.countdown <= 0) {
        // A running flight has ended: the flock stops where it is, outside the screen, the sky
        // gets 120 steps of change, and the next flight waits 600 to 780 steps.
        if (s_bg21.speed != 0) {
            s_bg21.speed = 0;
            s_bg21.skyAdvance = 120;
            s_bg21.countdown = (Random() & 3) * 60 + 600;
        } else {
            // Drawn in a statement of its own because the operands of + may be evaluated in either
            // order, which would leave the order of the two Random calls open.
            const int drift = Random();
            // The first term gives 0 to 1008, the second adds half a turn or nothing. After the
            // shift the heading is -512 to 496 or 1536 to 2544, within 45 degrees of level either
            // way.
            const int heading = ((g_stage.frameCounter + drift) & 1008) + (Random() & 2048) - 512;
            s_bg21.heading = heading;
            // Starts 400 px behind the middle of the screen on the line of flight, so the path
            // crosses the middle whatever the heading.
            s_bg21.x = Cos(heading) * -6400 / 4096;
            s_bg21.y = SinTable(heading) * -6400 / 4096;
            s_bg21.speed = 256;
            // 93 steps of 16 px take the leader from -400 to 1088 px along the line, which leaves
            // even the last bird, 600 px behind, 488 px beyond the middle.
            s_bg21.countdown = 93;
        }
    }
    FillScreen(CycleAt(kCycle21, s_bg21.skyTime), 1);
    if (s_bg21.skyAdvance > 0) {
        --s_bg21.skyAdvance;
        s_bg21.skyTime = (s_bg21.skyTime + 1) % 480;
    }
    static constexpr int kFormation[16][2] = {
        {0, 0},     {-140, -80}, {-90, -40},  {-140, 0}, {-80, 40},  {-120, 75},  {-230, -60}, {-220, -20},
        {-230, 20}, {-220, 60},  {-310, -35}, {-320, 5}, {-310, 45}, {-390, -25}, {-390, 20},  {-600, 0},
    };
    // Heading left, the pictures are mirrored top to bottom so that the birds stay upright.
    const bool left = ((s_bg21.heading - 1024) & 2048) != 0;
    for (int i = 0; i < 16; ++i) {
        // The formation is in px with the leader at 0, 0, and negative x means behind it.
        // RotatePoints works in place here.
        BgPoint offset{kFormation[i][0] * 16, kFormation[i][1] * 16, 0, 0};
        RotatePoints(&offset, &offset, nullptr, s_bg21.heading, 1);
        const bool beat = (s_bg21.counter[i] & 8) != 0;
        int slot, w, h;
        KezRect source;
        if (i == 0) {
            slot = base + (beat ? 4 : 0);
            w = 160, h = 128;
            source = KezRect{0, 0, 160, 128};
        } else {
            // The followers share three picture slots in turn: birds 1, 4 and 7 use base + 1.
            slot = base + 1 + (i - 1) % 3;
            // The five nearest followers are drawn larger than their 88 x 80 px source, the rest
            // at its own size.
            w = i <= 5 ? 124 : 88, h = i <= 5 ? 104 : 80;
            source = beat ? KezRect{88, 0, 176, 80} : KezRect{0, 0, 88, 80};
        }
        if (left) std::swap(source.top, source.bottom);
        DrawTurnedBox(slot, source, w, h, 5111 + s_bg21.x + offset.x, 3831 + s_bg21.y + offset.y,
                      s_bg21.heading, 128, 2);
        s_bg21.counter[i] += 1;
    }
}

// --- 22: a band behind the picture, additive pieces sinking ---------------------------------------

constexpr int kSinkingStart[6][2] = {{1024, 0},     {5120, -2304}, {1024, -5120},
                                     {4096, -6144}, {7680, -7168}, {4096, -11232}};
struct {
    int x[6], y[6];
} s_bg22;

constexpr BgPicture kPictures22[] = {{"bgall009", 6, kKey},     {"bgall010_0", 1, kKey},
                                     {"bgall010_1", 1, kKey},   {"bgall010_2", 1, kKey},
                                     {"bgall011", 6, kNoKey},   {"bgobj004_0", 1, kNoKey},
                                     {"bgobj004_1", 1, kNoKey}, {"bgobj004_2", 1, kNoKey},
                                     {"bgobj004_3", 1, kNoKey}, {"bgobj005", 1, kNoKey}};

// Restarts the sinking pieces; the band scroll is left to run on.
int Init22() {
    for (int k = 0; k < 6; ++k) {
        s_bg22.x[k] = kSinkingStart[k][0];
        s_bg22.y[k] = kSinkingStart[k][1];
    }
    return 1;
}

void Frame22() {
    const int base = Base(22);
    // The second band's six pieces follow the six of the picture and the three of the lower strip,
    // hence base + 9 to base + 14.
    const int top[3] = {base + 9, base + 10, base + 11};
    const int bottom[3] = {base + 12, base + 13, base + 14};
    DrawStrip(top, 256, 112, -s_bandScroll / 16, 1);
    DrawStrip(bottom, 96, 288, -s_bandScroll / 16, 1);
    s_bandScroll -= 4;
    // Counting down needs its own wrap, since % would keep a negative value negative.
    if (s_bandScroll < 0) s_bandScroll += 10240;
    for (int column = 0; column < 3; ++column) {
        const KezRect source{0, 0, kPieceWidth[column], 204};
        GrpDrawSprite(kPieceLeft[column] + kPieceWidth[column] / 2, 394, base + 6 + column, &source, 2);
    }
    DrawBackground(base, 2);
    static constexpr struct {
        // Sprites with the same object number share one position and sink together; dx and dy lead
        // from it to the sprite's centre. Object 0 is 256 px plus 72 px high, so its lower part
        // sits at 256 + 36 = 292.
        int object, slotOffset;
        KezRect source;
        int dx, dy;
    } kSprites[9] = {
        {0, 15, {0, 0, 256, 256}, 128, 128}, {0, 17, {0, 0, 256, 72}, 128, 292},
        {1, 16, {0, 0, 256, 256}, 128, 128}, {1, 18, {0, 0, 256, 32}, 128, 272},
        {2, 17, {0, 72, 152, 256}, 76, 92},  {3, 17, {152, 72, 256, 256}, 52, 92},
        {3, 18, {0, 72, 46, 256}, 127, 92},  {4, 18, {48, 32, 176, 256}, 64, 112},
        {5, 19, {0, 0, 256, 256}, 128, 128},
    };
    g_grpRenderState.blend = GRP_BLEND_ADD;
    for (const auto& sprite : kSprites)
        GrpDrawSprite(Px(s_bg22.x[sprite.object]) + sprite.dx, Px(s_bg22.y[sprite.object]) + sprite.dy,
                      base + sprite.slotOffset, &sprite.source, 2);
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
    for (int& y : s_bg22.y) {
        y += 8;
        // From 512 px back to -512 px, a loop of 2048 steps.
        if (y > 8192) y -= 16384;
    }
}

// --- 23: a day: gradient sky, sun and moon, drifting clouds --------------------------------------

constexpr ColourCycleRow kDayTop[] = {
    {0, 512, {0, 0, 0}, {0, 64, 192}},          {512, 1792, {0, 64, 192}, {0, 64, 192}},
    {1792, 2048, {0, 64, 192}, {128, 64, 192}}, {2048, 2560, {128, 64, 192}, {0, 0, 0}},
    {2560, 4096, {0, 0, 0}, {0, 0, 0}},
};
// The three day tables span 0 to 4096, one day, and end on the colour they begin with, so midnight
// passes without a jump.
constexpr ColourCycleRow kDayBottom[] = {
    {0, 256, {255, 192, 192}, {255, 255, 255}}, {256, 1792, {255, 255, 255}, {255, 255, 255}},
    {1792, 2048, {255, 255, 255}, {128, 0, 0}}, {2048, 2304, {128, 0, 0}, {0, 0, 0}},
    {2304, 3840, {0, 0, 0}, {0, 0, 0}},         {3840, 4096, {0, 0, 0}, {255, 192, 192}},
};
constexpr ColourCycleRow kDayClouds[] = {
    {0, 256, {112, 88, 104}, {128, 128, 128}},    {256, 1792, {128, 128, 128}, {128, 128, 128}},
    {1792, 2048, {128, 128, 128}, {128, 80, 80}}, {2048, 2304, {128, 80, 80}, {80, 80, 80}},
    {2304, 2816, {80, 80, 80}, {48, 48, 80}},     {2816, 3840, {48, 48, 80}, {48, 48, 80}},
    {3840, 4096, {48, 48, 80}, {112, 88, 104}},
};

struct SkySprite {
    int slotOffset;
    KezRect source;
};
constexpr SkySprite kSkySprites[5] = {
    {1, {0, 90, 116, 152}}, {0, {0, 0, 150, 130}},   {0, {0, 130, 150, 256}},
    {1, {0, 0, 192, 90}},   {1, {0, 156, 256, 256}},
};
struct Cloud {
    // type picks the row in kSkySprites and with it the speed and the layer; x and y are the upper
    // left corner in 1/16 px.
    int type, x, y;
};
// The day and the clouds go on from round to round: no init resets them.
struct {
    int clock = 0;
    Cloud clouds[12] = {{0, 0, 640},     {0, 4800, 2080}, {0, 8800, 3520}, {0, 2400, 4960},
                        {0, 3200, 6400}, {3, 4000, 1440}, {3, 2400, 2880}, {3, 7200, 4320},
                        {3, 800, 5760},  {4, 4800, 800},  {4, 1600, 3200}, {4, 9600, 5600}};
} s_bg23;

constexpr BgPicture kPictures23[] = {{"bgobj001_0", 1, kKey}, {"bgobj001_1", 1, kKey}};

void Frame23() {
    const int base = Base(23);
    // A day lasts 4096 steps.
    const int d = s_bg23.clock & 4095;
    const GrpColor top = CycleAt(kDayTop, d), bottom = CycleAt(kDayBottom, d);
    const GrpColor sky[4] = {top, top, bottom, bottom};
    const KezRect screen{0, 0, 640, 480};
    GrpFillRectGradient(&screen, 128, sky, 1);
    // The sun by day, the moon by night, rising at the right and setting at the left.
    const int arc = d & 2047;
    // Half a turn for each half of the day. At arc 0 x is (5120 + 6240) / 16 = 710 px and y 416
    // px; at arc 1024 the body stands highest, at 320 and 160 px.
    const int sunX = 5120 + Cos(arc) * 390 / 256, sunY = 6656 - SinTable(arc);
    // Rows 1 and 2 are the sun and the moon; they go on layers 3 and 4, between the clouds of type
    // 0 on layer 2 and those of types 3 and 4 on 5 and 6.
    const int type = d < 2048 ? 1 : 2;
    GrpDrawSprite(sunX / 16, sunY / 16, base + kSkySprites[type].slotOffset, &kSkySprites[type].source,
                  2 + type);
    const GrpColor cloudColour = CycleAt(kDayClouds, d);
    g_grpRenderState.blend = GRP_BLEND_ADD;
    for (Cloud& cloud : s_bg23.clouds) {
        const SkySprite& sprite = kSkySprites[cloud.type];
        const int w = sprite.source.right - sprite.source.left, h = sprite.source.bottom - sprite.source.top;
        // Clouds on nearer layers move faster: 4, 16 and 20 units a step for types 0, 3 and 4.
        cloud.x -= 4 + 4 * cloud.type;
        // Comes back at the right edge or up to 31 px beyond it, at the same height. The | works
        // as an addition, as 10240 has none of the low nine bits set.
        if (cloud.x / 16 + w <= 0) cloud.x = (Random() & 511) | 10240;
        const int left = cloud.x / 16, topY = cloud.y / 16;
        if (left >= 640 || left + w <= 0 || topY >= 480 || topY + h <= 0) continue;
        const KezRect dest{left, topY, left + w, topY + h};
        GrpDrawSpriteRectTint(&dest, 128, &cloudColour, base + sprite.slotOffset, &sprite.source,
                              2 + cloud.type);
    }
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
    s_bg23.clock += 1;
}

// --- 26: objects thrown across in arcs ------------------------------------------------------------

struct Thrown {
    // speed is the movement to the left per step, rise the first vertical speed, and limit the x
    // below which life starts to run out.
    int w, h, resetX, resetY, speed, rise, limit, spin;
};
constexpr Thrown kThrown26[3] = {
    {256, 256, 12288, 4800, 64, -80, 4096, -34},
    {188, 189, 11744, 6400, 32, -96, 6400, 0},
    {160, 160, 11520, 8192, 72, -112, 4096, 0},
};
struct {
    int x[3], y[3], vertical[3], life[3], angle[3];
} s_bg26;

constexpr BgPicture kPictures26[] = {
    {"bgall022", 6, kNoKey}, {"bgobj024", 1, kKey}, {"bgobj025", 1, kKey}, {"bgobj026", 1, kKey}};

// Leaves the angle alone, so a spinning object goes on from where it was; Init26 clears it.
void RestartThrown(int k) {
    s_bg26.x[k] = kThrown26[k].resetX;
    s_bg26.y[k] = kThrown26[k].resetY;
    s_bg26.vertical[k] = kThrown26[k].rise;
    s_bg26.life[k] = 248;
}

int Init26() {
    for (int k = 0; k < 3; ++k) {
        RestartThrown(k);
        s_bg26.angle[k] = 0;
    }
    return 1;
}

void Frame26() {
    const int base = Base(26);
    DrawBackground(base, 1);
    for (int k = 0; k < 3; ++k) {
        const Thrown& t = kThrown26[k];
        // Fades in while the object climbs and fades out with its life. Object 0 starts at 128 -
        // 80 = 48; once it falls, a full life of 248 gives 128.
        const int alpha =
            std::max(0, s_bg26.vertical[k] < 0 ? s_bg26.vertical[k] + 128 : s_bg26.life[k] - 120);
        DrawTurnedBox(base + 6 + k, KezRect{0, 0, t.w, t.h}, t.w, t.h, s_bg26.x[k] - 9, s_bg26.y[k] - 9,
                      s_bg26.angle[k], alpha, 2);
        s_bg26.angle[k] += t.spin;
        s_bg26.x[k] -= t.speed;
        s_bg26.y[k] += s_bg26.vertical[k];
        s_bg26.vertical[k] += 1;
        if (s_bg26.x[k] < t.limit) {
            // Alpha reaches 0 at life 120, so the object stays away for about 60 more steps before
            // it is thrown again.
            s_bg26.life[k] -= 2;
            if (s_bg26.life[k] < 1) RestartThrown(k);
        }
    }
}

// --- 27: an additive copy scrolling sideways --------------------------------------------------------

constexpr BgPicture kPictures27[] = {{"bgall028", 6, kNoKey}, {"bgall027", 6, kNoKey}};

void Frame27() {
    const int base = Base(27);
    DrawBackground(base, 1);
    g_grpRenderState.blend = GRP_BLEND_ADD;
    // The first copy is at -639 to 0 px and the second 640 px further right, so together they
    // cover the screen: a scroll of 160 places them at -10 and 630.
    DrawBackgroundScrolled(base + 6, -s_bandScroll / 16, kSixPieceTop, 2);
    DrawBackgroundScrolled(base + 6, -s_bandScroll / 16 + 640, kSixPieceTop, 2);
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
    s_bandScroll -= 8;
    if (s_bandScroll < 0) s_bandScroll += 10240;
}

struct PictureList {
    const BgPicture* pictures;
    int count;
};
// Takes the array by reference, so the count comes from the list itself and cannot fall out of
// step with it.
template <int N>
constexpr PictureList ListOf(const BgPicture (&list)[N]) {
    return {list, N};
}
// The position in this array is the background number, because Load looks its list up by that
// number.
constexpr PictureList kPictureLists[kStageBgCount] = {
    ListOf(kPictures0),  ListOf(kPictures1),  ListOf(kPictures2),  ListOf(kPictures3),  ListOf(kPictures4),
    ListOf(kPictures5),  ListOf(kPictures6),  ListOf(kPictures7),  ListOf(kPictures8),  ListOf(kPictures9),
    ListOf(kPictures10), ListOf(kPictures11), ListOf(kPictures12), ListOf(kPictures13), ListOf(kPictures14),
    ListOf(kPictures15), ListOf(kPictures16), ListOf(kPictures17), ListOf(kPictures18), ListOf(kPictures19),
    ListOf(kPictures20), ListOf(kPictures21), ListOf(kPictures22), ListOf(kPictures23), ListOf(kPictures24),
    ListOf(kPictures25), ListOf(kPictures26), ListOf(kPictures27),
};

// The number is a template argument so that the result fits the table's load pointer, which passes
// nothing but the base.
template <int Number>
int Load(int base) {
    return LoadPictures(Number, base, kPictureLists[Number].pictures, kPictureLists[Number].count);
}

}  // namespace

// Outside the unnamed namespace because SelectStageBG reads it from another source file. The row's
// place is the background number used by ChooseStageBG, Base and Load, so rows must not be moved.
const StageBgEntry g_stageBgTable[kStageBgCount] = {
    {Init0, Frame0, Load<0>},
    {Init1, Frame1, Load<1>},
    {Init2, Frame2, Load<2>},
    {Init3, Frame3, Load<3>},
    {Init4, Frame4, Load<4>},
    {InitNothing, FrameStill<5>, Load<5>},
    {InitNothing, FrameStill<6>, Load<6>},
    {Init7, Frame7, Load<7>},
    {InitNothing, Frame8, Load<8>},
    {Init9, Frame9, Load<9>},
    {Init10, Frame10, Load<10>},
    {Init11, Frame11, Load<11>},
    {Init12, Frame12, Load<12>},
    {Init13, Frame13, Load<13>},
    {InitNothing, Frame14, Load<14>},
    {Init15, Frame15, Load<15>},
    {Init16, Frame16, Load<16>},
    {InitNothing, FrameStill<17>, Load<17>},
    {Init18, Frame18, Load<18>},
    {Init19, Frame19, Load<19>},
    {InitNothing, Frame20, Load<20>},
    {Init21, Frame21, Load<21>},
    {Init22, Frame22, Load<22>},
    {InitNothing, Frame23, Load<23>},
    {Init24, Frame24, Load<24>},
    {Init25, Frame25, Load<25>},
    {Init26, Frame26, Load<26>},
    {InitNothing, Frame27, Load<27>},
};
