// The player select's pictures: the tunnel behind everything, the banner and the frame, the icon
// board that flies in, the portraits with their animations, the name plates, the 2P side panels
// with the attack weight, the cursors and the burst of a confirmed character.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/base/Fonts.h"
#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/base/TextureSets.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/PlayerSelect.h"

int selectScroll = 0;

namespace {

enum : int {
    kSlotTunnel = 0,
    kSlotBanner = 1,  // three pieces: 256, 256 and 128 wide
    kSlotFont = 5,
    kSlotFrame = 6,  // five upright strips
    kSlotLockedIcon = 21,
    kSlotCursor = 36,   // player 1; player 2 in the next slot
    kSlotPlate = 38,    // player 1; player 2 in the next slot
    kSlotBubbles = 40,  // eight colours
    kSlotSidePanel = 53,
    kSlotAttackLabel = 55,
    kSlotWeightMarker = 56,
    kSlotSideBar = 57,
    kSlotNames = 61,  // by art number
};

enum : int {
    kLayerTunnel = 133,
    kLayerFrame = 134,
    kLayerIcons = 135,
    kLayerCursor = 136,
    kLayerBanner = 134,  // under the mode select's emblem
    kLayerHeader = 138,
    kLayerPortrait = 139,
    kLayerPlate = 140,
    kLayerSidePanel = 141,
    kLayerChosen = 142,
    kLayerBurst = 143,
};

constexpr int kScrollWrap = 5232;
constexpr int kFlyInFrames = 16;
constexpr int kFlyInStagger = 2;
constexpr int kPortraitSize = 192;
constexpr int kSideSlideFrames = 16;
constexpr int kBurstSize = 100;
constexpr int kBurstLife = 60;

bool TwoPlayers() {
    return g_stage.gameType == kGame2PBattle;
}

// The tunnel: three octagons about a wandering centre, the bands between them cut into 32
// triangles; the texture runs round the octagons and scrolls inward.
struct Tunnel {
    int phaseA = 0, phaseB = 0;  // 4096 units a turn, from the two random draws of the set-up
};
Tunnel s_tunnel;

int s_flyIn = 0;

// A portrait's switch to another character, the name plate's confirm, and the chosen flash.
struct PlayerArt {
    int switchTimer = 0;
    int plateTimer = 0;
    int idleTimer = 0;
    int chosen = 0;  // frames since the confirm, 0 none
    int sideSlide = 0;
};
PlayerArt s_art[2];

struct Particle {
    float x = 0, y = 0, vx = 0, vy = 0;
    int life = 0;
    int colour = 0;
};
Particle s_burst[2][kBurstSize];

// The row of the select set's character table; the pair of character 8 has a second figure.
int PortraitRow(int character, int figure) {
    if (character == 8) return 8 + figure;
    return character == 9 ? 10 : std::clamp(character, 0, 7);
}

// Column 0 the blink, 1 the standing picture, 2 the chosen pose; players in the second colours
// take the "_2p" picture beside each. The 16-bit build loads the table three slots further on,
// and again mirrored for the right-hand side.
int PortraitSlot(int column, int row, int secondColours, bool mirrored) {
    if (GameIs16Bit()) return 117 + 22 * column + 2 * row + secondColours + (mirrored ? 66 : 0);
    return 94 + 22 * column + 2 * row + secondColours;
}

struct Point {
    int x, y;
};

Point PortraitCentre(int player) {
    if (!TwoPlayers()) return {456, 312};
    return player == 0 ? Point{128, 300} : Point{512, 300};
}

// The icon of roster entry e on the board, at rest.
Point IconPlace(int e) {
    const int column = e / kRosterColumn, row = e % kRosterColumn;
    const int left = TwoPlayers() ? 286 : 84;
    const int top = TwoPlayers() ? 184 : 216;
    return {left + 68 * column + 10 * row, top + 54 * row};
}

// The entry shown on the player's portrait, and the character of it.
int ShownCharacter(int p) {
    if (selectState[p] != kSelectChoosing) return g_shooter[p].character;
    return Roster[std::clamp(static_cast<int>(selectCursor[p]), 0, kRosterSize - 1)].character;
}

}  // namespace

void AdvanceSelectScroll() {
    selectScroll = (selectScroll + 16) % kScrollWrap;
}

void LayoutSelectTunnel(int seedA, int seedB) {
    s_tunnel.phaseA = seedA & 4095;
    s_tunnel.phaseB = seedB & 4095;
}

void ResetSelectArt() {
    s_flyIn = 0;
    for (PlayerArt& a : s_art) a = PlayerArt{};
    for (auto& burst : s_burst)
        for (Particle& particle : burst) particle.life = 0;
}

int StepSelectFlyIn() {
    s_flyIn += 1;
    return s_flyIn >= kFlyInFrames + kFlyInStagger * (kRosterSize - 1) ? 1 : 0;
}

void DrawSelectBackdrop() {
    if (GameIs16Bit()) {
        const KezRect whole{0, 0, 640, 480};
        GrpDrawSprite(320, 240, kSlotTunnel, &whole, kLayerTunnel);
        return;
    }
    constexpr int kRings = 3;
    constexpr float kRadius[kRings] = {48.0f, 260.0f, 620.0f};
    const int frame = selectScroll / 16;
    // The centre wanders, and the rings lag behind it, so the tunnel bends.
    float cx[kRings], cy[kRings];
    for (int r = 0; r < kRings; ++r) {
        const int lag = 24 * r;
        cx[r] = 320.0f + static_cast<float>(SinTable(s_tunnel.phaseA + 7 * (frame - lag))) * 40.0f / 4096.0f *
                             static_cast<float>(kRings - 1 - r) / 2.0f;
        cy[r] = 240.0f + static_cast<float>(SinTable(s_tunnel.phaseB + 5 * (frame - lag))) * 30.0f / 4096.0f *
                             static_cast<float>(kRings - 1 - r) / 2.0f;
    }
    const int v0 = selectScroll / 16;
    for (int band = 0; band < kRings - 1; ++band)
        for (int side = 0; side < 8; ++side) {
            float x[4], y[4];
            const int corners[4][2] = {
                {band, side}, {band, side + 1}, {band + 1, side + 1}, {band + 1, side}};
            for (int c = 0; c < 4; ++c) {
                const int ring = corners[c][0];
                const int angle = corners[c][1] * 512 + 256;
                x[c] = cx[ring] + kRadius[ring] * static_cast<float>(SinTable(angle + 1024)) / 4096.0f;
                y[c] = cy[ring] + kRadius[ring] * static_cast<float>(SinTable(angle)) / 4096.0f;
            }
            // Clockwise on the screen: the device leaves out triangles that run the other way.
            const int u0 = 32 * side, u1 = u0 + 32;
            const int vIn = v0 + 160 * band, vOut = vIn + 160;
            const float ax[3] = {x[0], x[2], x[1]}, ay[3] = {y[0], y[2], y[1]};
            const int au[3] = {u0, u1, u1}, av[3] = {vIn, vOut, vIn};
            GrpDrawTriangle(ax, ay, 128, kSlotTunnel, au, av, kLayerTunnel);
            const float bx[3] = {x[0], x[3], x[2]}, by[3] = {y[0], y[3], y[2]};
            const int bu[3] = {u0, u0, u1}, bv[3] = {vIn, vOut, vOut};
            GrpDrawTriangle(bx, by, 128, kSlotTunnel, bu, bv, kLayerTunnel);
        }
}

void DrawPlayerSelectHeader() {
    const bool two = TwoPlayers();
    if (!GameIs16Bit()) {
        // The banner reads from the other side in 2P BATTLE.
        const int widths[3] = {256, 256, 128};
        int left = 0;
        for (int i = 0; i < 3; ++i) {
            const int piece = two ? 2 - i : i;
            const int w = widths[piece];
            const KezRect source = two ? KezRect{w, 0, 0, 128} : KezRect{0, 0, w, 128};
            GrpDrawSprite(left + w / 2, 64, kSlotBanner + piece, &source, kLayerBanner);
            left += w;
        }
    }
    DrawFontString(two ? 158 : 76, 40, 128, "PLAYER SELECT", kSlotFont, kLayerHeader);
}

void DrawSelectFrame() {
    // The 16-bit build's picture has the frame in it.
    if (GameIs16Bit()) return;
    const int widths[5] = {136, 128, 128, 128, 128};
    int left = TwoPlayers() ? -8 : 0;
    const int top = TwoPlayers() ? 144 : 176;
    for (int i = 0; i < 5; ++i) {
        const KezRect source{0, 0, widths[i], 280};
        GrpDrawSprite(left + widths[i] / 2, top + 140, kSlotFrame + i, &source, kLayerFrame);
        left += widths[i];
    }
}

void DrawSelectColumns() {
    const KezRect icon{0, 0, 58, 58};
    for (int e = 0; e < kRosterSize; ++e) {
        const Point at = IconPlace(e);
        // The left column comes in from the left, the right one from the right, one by one.
        const int t = std::clamp(s_flyIn - kFlyInStagger * e, 0, kFlyInFrames);
        const int away = (kFlyInFrames - t) * (kFlyInFrames - t) * 3;
        const int x = e < kRosterColumn ? at.x - away : at.x + away;
        const int slot = RosterIconSlot(e);
        GrpDrawSprite(x, at.y, slot >= 0 ? slot : kSlotLockedIcon, &icon, kLayerIcons);
    }
}

void DrawSelectCursor(int player) {
    const Point at = IconPlace(std::clamp(static_cast<int>(selectCursor[player]), 0, kRosterSize - 1));
    if (selectState[player] == kSelectDone) return;
    const int bob = SinTable(s_art[player].idleTimer * 96 + 2048 * player) * 4 / 4096;
    const KezRect pointer = player == 0 ? KezRect{48, 0, 80, 32} : KezRect{80, 0, 48, 32};
    const int x = player == 0 ? at.x - 44 + bob : at.x + 44 - bob;
    GrpDrawSprite(x, at.y, kSlotCursor + player, &pointer, kLayerCursor);
}

void SetSelectAnim(int player, int target, int frames) {
    if (player < 0 || player > 1) return;
    if (target == kSelectAnimPlate)
        s_art[player].plateTimer = frames;
    else
        s_art[player].switchTimer = frames;
}

void DrawSelectAnim(int player) {
    PlayerArt& a = s_art[player];
    if (a.switchTimer > 0) a.switchTimer -= 1;
    if (a.plateTimer > 0) a.plateTimer -= 1;
    const int target =
        selectState[player] == kSelectWeight || selectState[player] == kSelectConfirmed ? 1 : 0;
    if (target && a.sideSlide < kSideSlideFrames) a.sideSlide += 1;
    if (!target && a.sideSlide > 0) a.sideSlide -= 1;
    a.idleTimer += 1;
}

void DrawSelectPortraits() {
    const int players = TwoPlayers() ? 2 : 1;
    for (int p = 0; p < players; ++p) {
        const PlayerArt& a = s_art[p];
        const Point at = PortraitCentre(p);
        const int character = ShownCharacter(p);
        const int colours = selectState[p] == kSelectChoosing ? p : g_shooter[p].alternateColours;
        // Standing, with a blink every 96 frames; the chosen pose once confirmed.
        int column = a.idleTimer % 96 < 8 ? 0 : 1;
        if (selectState[p] == kSelectConfirmed || selectState[p] == kSelectDone) column = 2;
        // A new character slides in from the side of the screen.
        const int slide = a.switchTimer * a.switchTimer / 3;
        const int alpha = 128 - a.switchTimer * 3;
        const bool mirrored = p == 1;
        const int figures = character == 8 ? 2 : 1;
        for (int f = 0; f < figures; ++f) {
            const int x = at.x + (p == 0 ? -slide : slide) + (figures == 2 ? (f ? 48 : -48) : 0);
            const int slot = PortraitSlot(column, PortraitRow(character, f), colours, mirrored);
            const KezRect source{0, 0, kPortraitSize, kPortraitSize};
            const int width = mirrored && !GameIs16Bit() ? -kPortraitSize : kPortraitSize;
            GrpDrawSpriteBoxAlpha(x, at.y, width, kPortraitSize, alpha, slot, &source, kLayerPortrait);
        }
    }
}

void DrawNamePlates() {
    const int players = TwoPlayers() ? 2 : 1;
    for (int p = 0; p < players; ++p) {
        const PlayerArt& a = s_art[p];
        const Point at = PortraitCentre(p);
        const int character = std::clamp(ShownCharacter(p), 0, 9);
        const int x = TwoPlayers() ? (p == 0 ? 136 : 504) : at.x;
        const int y = at.y + 128;
        // The confirm swells the plate and lets it settle.
        const int swell = a.plateTimer * 2;
        const KezRect plate{0, 0, 256, 48};
        GrpDrawSpriteBoxAlpha(x, y, 256 + swell, 48 + swell / 4, 128, kSlotPlate + p, &plate, kLayerPlate);
        GrpDrawSpriteBoxAlpha(x, y, 256 + swell, 48 + swell / 4, 128,
                              kSlotNames + CharacterArtIndex[character], &plate, kLayerPlate);
    }
}

void DrawSidePanel(int player) {
    const PlayerArt& a = s_art[player];
    if (a.sideSlide <= 0) return;
    const int left = player == 0 ? 8 : 376;
    const int top = player == 0 ? 344 : 128;
    const int out = (kSideSlideFrames - a.sideSlide) * (kSideSlideFrames - a.sideSlide) * 2;
    const int x = player == 0 ? left - out : left + out;
    const KezRect panel{0, 0, 256, 128};
    const KezRect label{0, 0, 128, 32};
    const KezRect bar{0, 0, 256, 64};
    const KezRect marker{0, 0, 32, 32};
    GrpDrawSprite(x + 128, top + 64, kSlotSidePanel + player, &panel, kLayerSidePanel);
    GrpDrawSprite(x + 72, top + 24, kSlotAttackLabel, &label, kLayerSidePanel);
    GrpDrawSprite(x + 128, top + 80, kSlotSideBar + player, &bar, kLayerSidePanel);
    const int level = std::clamp(static_cast<int>(weightLevel[player]), 0, kWeightLevels - 1);
    GrpDrawSprite(x + 48 + 40 * level, top + 64, kSlotWeightMarker, &marker, kLayerSidePanel);
}

void SetChosenAnim(int player, int on) {
    if (player < 0 || player > 1) return;
    s_art[player].chosen = on ? 1 : 0;
    if (on) SpawnSelectBurst(player);
}

void DrawChosenAnim(int player) {
    PlayerArt& a = s_art[player];
    const Point at = PortraitCentre(player);
    if (a.chosen > 0 && a.chosen <= 24) {
        // A bright copy of the portrait swells and fades.
        const int character = ShownCharacter(player);
        const int slot =
            PortraitSlot(2, PortraitRow(character, 0), g_shooter[player].alternateColours, player == 1);
        const int size = kPortraitSize + a.chosen * 6;
        const KezRect source{0, 0, kPortraitSize, kPortraitSize};
        g_grpRenderState.blend = GRP_BLEND_ADD;
        GrpDrawSpriteBoxAlpha(at.x, at.y, player == 1 && !GameIs16Bit() ? -size : size, size,
                              128 - a.chosen * 5, slot, &source, kLayerChosen);
        g_grpRenderState.blend = GRP_BLEND_NORMAL;
    }
    if (a.chosen > 0) a.chosen += 1;
    const KezRect bubble{0, 0, 32, 32};
    for (Particle& particle : s_burst[player]) {
        if (particle.life <= 0) continue;
        particle.x += particle.vx;
        particle.y += particle.vy;
        particle.vy += 0.15f;
        particle.life -= 1;
        const int alpha = std::min(128, particle.life * 128 / 20);
        GrpDrawSpriteAlpha(alpha, kSlotBubbles + particle.colour, particle.x, particle.y, &bubble,
                           kLayerBurst);
    }
}

void SpawnSelectBurst(int player) {
    if (player < 0 || player > 1) return;
    const Point at = PortraitCentre(player);
    // A fixed pattern: the game's random numbers are left alone.
    for (int i = 0; i < kBurstSize; ++i) {
        Particle& particle = s_burst[player][i];
        const int angle = (i * 1583) & 4095;
        const float speed = 2.0f + static_cast<float>((i * 37) % 7);
        particle.x = static_cast<float>(at.x);
        particle.y = static_cast<float>(at.y);
        particle.vx = speed * static_cast<float>(SinTable(angle + 1024)) / 4096.0f;
        particle.vy = speed * static_cast<float>(SinTable(angle)) / 4096.0f - 2.0f;
        particle.life = kBurstLife - i % 20;
        particle.colour = i % 8;
    }
}
