// The graphics front end of the game: game code never draws directly. Every draw call copies one
// KezSpriteCmd with the current render state into a DrawOrder entry on one of 557 layers; the
// frame's flush walks the layers from 0 up, entries of a layer in the order queued, and hands each
// command to the renderer, changing device states only where the next entry needs another one.
//
// The queue (render state, slot table, order buffer, draw calls: GrpOrder.cpp and GrpDraw.cpp) is
// plain data and works without a device, so screens and effects can be tested on the draw log
// alone; the device half (GrpSystem.cpp) is reached only through the calls that need it.
//
// `game2` links its own build of these calls (src/dd16) over the 16-bit presentation: the same
// names, layers and growth rule, with blits in place of the 3D commands. Only the 3D build has the
// slot table, the DrawOrder entries and their draw log.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "kezlib/CKezWindow.h"
#include "kezlib/KezSpriteCmd.h"

enum {
    GRP_LAYER_COUNT = 557,         // layers 0..556, 0 drawn first
    GRP_TEXTURE_SLOT_COUNT = 700,  // texture slots 0..699
    GRP_ORDER_START_CAPACITY = 1500,
    GRP_ORDER_GROWTH = 1000,
};

// Render-state values; any other value leaves the device as the entry before left it.
enum : int32_t { GRP_FILTER_POINT = 0, GRP_FILTER_LINEAR = 1 };
enum : uint8_t {
    GRP_BLEND_NORMAL = 0,  // source alpha, inverse source alpha
    GRP_BLEND_ADD = 1,     // source alpha, one
    GRP_BLEND_DARKEN = 2,  // zero, inverse source colour
};
enum : uint8_t {
    GRP_DEPTH_OFF = 0,         // no test, no writes
    GRP_DEPTH_TEST_WRITE = 1,  // less-or-equal, writes
    GRP_DEPTH_TEST = 2,        // less-or-equal, no writes
    GRP_DEPTH_EQUAL = 3,       // equal, no writes: the depth buffer as a mask
};
enum : uint8_t {
    GRP_COLOR_TEXTURE = 0,  // texture colour times vertex colour
    GRP_COLOR_VERTEX = 2,   // vertex colour alone
};

// The current render state. Drawing code sets fields before it queues and puts them back
// afterwards; every queued entry copies them.
struct GrpRenderState {
    int32_t filter = GRP_FILTER_POINT;  // 1 linear, anything else point
    uint8_t blend = GRP_BLEND_NORMAL;
    uint8_t depth = GRP_DEPTH_OFF;
    uint8_t colorSource = GRP_COLOR_TEXTURE;
    float depthValue = 100.0f;  // the z of every queued command
    // The 16-bit build's image plane that queued entries draw into, -1 the screen; the 3D build
    // draws everything onto the screen.
    int16_t targetPlane = -1;
};
extern GrpRenderState g_grpRenderState;

// One queued entry.
struct DrawOrder {
    KezSpriteCmd command;
    int32_t filter = 0;
    uint8_t blend = 0;
    uint8_t depth = 0;
    uint8_t colorSource = 0;
    int16_t slot = -1;  // the slot the draw call named (-1 for fills), kept for the draw log
    int16_t layer = 0;
    DrawOrder* next = nullptr;  // the next entry of the same layer
};

// Texture index loaded in each slot (the slot's own number after a successful load), -1 when empty.
using TextureSlotTable = std::array<int16_t, GRP_TEXTURE_SLOT_COUNT>;
extern TextureSlotTable g_grpTextureSlots;

// 1 while the frame that this update queues must not be drawn: set when the order buffer was
// made anew (its entries were dropped), and by scenes on frames they do not want shown; the frame
// step clears it at the start of every update.
extern int32_t g_grpDrawSkip;

// --- device, scenes and textures --------------------------------------------------------------
//
// The renderer is one global object with 700 texture slots; only these calls reach it.

class KezArc;
// The archive that textures are loaded from: the data archive (Plink.kez), handed over by the
// start-up once it is open. Null (the state at start) loads loose files.
void GrpSetDataArchive(KezArc* archive);

// Makes the renderer's device for the window (full screen 1, window 0) with the front end's
// device defaults; 1 on success, 1 at once when already done. A failure leaves nothing made, so
// GrpInit may simply be called again (for instance in the other window mode).
int GrpInit(plat::WindowHandle window, int fullScreen);
void GrpTerm();
// Switches window and full screen, the loaded textures loaded again; 1/0.
int GrpToggleFullscreen();
int GrpIsFullscreen();
// While set, a full-screen present lets a system dialog above the game show.
void GrpSetGdiMode(int on);
int GrpGetGdiMode();
// Switches the renderer's pixel offset between -0.5 (at start) and 0.
void GrpToggleHalfPixelOffset();
// Begins the frame with target and depth buffer cleared.
void GrpBeginScene();
void GrpEndScene();
// Shows the frame, waiting for the vertical blank.
void GrpPresent();
// Text drawn at once, not queued.
void GrpDebugText(int x, int y, int red, int green, int blue, const char* text);
// Draws the queue: layers from 0 up, each entry with its render state; a device state is sent only
// when it differs from the one the entry before left. The queue stays as it is.
void GrpFlushOrder();

// Loads "<name>.keh" from the data archive into the slot, point sampled, black transparent when
// colorKey is non-zero; 1 on success. The slot's table entry is its texture, or -1 on failure.
// Slots outside 0..699 give 0 and change nothing. The folder and the spare values are not used.
int GrpLoadTextureEx(int slot, const char* folder, const char* name, int colorKey, int spare1, int spare2);
int GrpLoadTexture(int slot, const char* folder, const char* name, int colorKey);
void GrpReleaseTexture(int slot);
void GrpReleaseAllTextures();
// Draws an 8 x 8 corner of every loaded texture at once, not queued, from slot 699 down, so that
// the device holds them all before a screen starts. Outside a scene the device paints nothing.
void GrpTouchTextures();

// --- the order buffer -------------------------------------------------------------------------

// Makes a buffer of n entries; what was queued is dropped and the frame is marked not to be drawn;
// 1 on success. On failure (no memory, n < 1) the buffer and its entries stay as they were; 0.
int GrpAllocOrderBuffer(int n);
// Frees the buffer; the capacity is kept for the next one.
void GrpFreeOrderBuffer();
// Every layer empty, nothing queued.
void GrpResetOrder();
// Copies the command and the current render state onto the tail of the layer; 1 when queued.
// Layers outside 0..556 are refused. A full buffer grows by 1000 entries: what this update queued
// before is dropped and the frame is marked not to be drawn, so the next update draws with the
// larger buffer. When the growth fails, the entries already queued stay, nothing more is queued
// in this update, and the failure is reported once until a buffer is made again.
int GrpQueueOrder(const KezSpriteCmd& command, int slot, int layer);

int GrpOrderCapacity();
// The first entry of a layer (follow next for the rest); null when the layer is empty or out of range.
const DrawOrder* GrpLayerHead(int layer);
// Everything queued since the last GrpResetOrder, in queue order: the draw log.
std::span<const DrawOrder> GrpDrawLog();

// --- draw calls -------------------------------------------------------------------------------
//
// Positions are screen pixels of the 640x480 frame, y downwards; slots are 0..699 (another slot
// queues nothing; an empty slot queues a command that draws nothing); alpha runs 0..128 and any
// value above 128 draws opaque; angles are radians; the last argument is the layer. Rectangles
// are left, top, right, bottom (KezRect). A source rectangle whose right lies left of its left (or bottom
// above top) draws the picture mirrored.

struct GrpColor {
    uint8_t red, green, blue;
};
// One picture of an animation table: size in 1/16 pixel, source rectangle in pixels, alpha 0..128.
struct SpritePart {
    int32_t width, height;
    int32_t left, top, right, bottom;
    int32_t alpha;
};

// The picture at its own size centred on (x, y).
void GrpDrawSprite(int x, int y, int slot, const KezRect* source, int layer);
void GrpDrawSpriteAlpha(int alpha, int slot, float x, float y, const KezRect* source, int layer);
void GrpDrawSpriteRot(int x, int y, float angle, int slot, const KezRect* source, int layer);
void GrpDrawSpriteRotScale(int x, int y, float angle, float scale, int slot, const KezRect* source,
                           int layer);
void GrpDrawSpriteRotScaleAlpha(int x, int y, float angle, float scale, int alpha, int slot,
                                const KezRect* source, int layer);
void GrpDrawSpriteRotAlpha(int x, int y, float angle, int alpha, int slot, const KezRect* source, int layer);
// Turned about the point (offsetX, offsetY) pixels from the picture's centre, which lies on (x, y).
void GrpDrawSpriteRotOffset(int x, int y, float angle, int slot, const KezRect* source, int offsetX,
                            int offsetY, int layer);
void GrpDrawSpriteRotOffsetAlpha(int x, int y, float angle, int alpha, int slot, const KezRect* source,
                                 int offsetX, int offsetY, int layer);

// The picture stretched over a width x height box centred on (cx, cy); a negative size mirrors it.
// A box of the source's own size is queued as the plain sprite. GrpDrawSpriteBox halves the size
// exactly; the others halve it in whole pixels, so an odd size draws one pixel smaller.
void GrpDrawSpriteBox(int cx, int cy, int width, int height, int slot, const KezRect* source, int layer);
void GrpDrawSpriteBoxAlpha(int cx, int cy, int width, int height, int alpha, int slot, const KezRect* source,
                           int layer);
// The box turned by angle about its centre, anticlockwise on the screen for a positive angle. The
// offset, in source pixels, moves the point of the picture that sits on the centre. An angle of
// exactly 0 draws GrpDrawSpriteBoxAlpha, the offset then has no effect.
void GrpDrawSpriteBoxRot(int cx, int cy, int width, int height, int alpha, float angle, int offsetX,
                         int offsetY, int slot, const KezRect* source, int layer);
void GrpDrawSpriteBoxRotNoOffset(int cx, int cy, int width, int height, int alpha, float angle, int slot,
                                 const KezRect* source, int layer);
void GrpDrawSpriteRect(const KezRect* dest, int slot, const KezRect* source, int layer);
void GrpDrawSpriteRectAlpha(const KezRect* dest, int alpha, int slot, const KezRect* source, int layer);
// The source's top-left, top-right, bottom-right and bottom-left on the four given points.
void GrpDrawSpriteQuad(const float cornerX[4], const float cornerY[4], int alpha, int slot,
                       const KezRect* source, int layer);
// Tinted: the picture times the colour.
void GrpDrawSpriteRectTint(const KezRect* dest, int alpha, const GrpColor* color, int slot,
                           const KezRect* source, int layer);
void GrpDrawSpriteBoxTint(int cx, int cy, int width, int height, int alpha, const GrpColor* color, int slot,
                          const KezRect* source, int layer);
// Untextured. These leave the render state's colour source at 0, whatever it was before.
void GrpFillRect(const KezRect* dest, int alpha, const GrpColor* color, int layer);
// Colour i on corner i: top-left, top-right, bottom-right, bottom-left.
void GrpFillRectGradient(const KezRect* dest, int alpha, const GrpColor colors[4], int layer);
// Corner i at (cornerX[i], cornerY[i]) shows texel (u[i], v[i]).
void GrpDrawTriangle(const float cornerX[3], const float cornerY[3], int alpha, int slot, const int u[3],
                     const int v[3], int layer);

// Game coordinates: (x, y) in 1/16 pixel from the screen centre, angles in 20-bit units (2^20 a
// turn, positive anticlockwise on the screen).
void DrawPart(int x, int y, int slot, const SpritePart* part, int layer);
void DrawPartRot(int x, int y, int angle, int slot, const SpritePart* part, int layer);
void DrawPartRotOffset(int x, int y, int angle, int offsetX, int offsetY, int slot, const SpritePart* part,
                       int layer);
// A 20-bit angle as radians, first folded into -2^19..2^19-1.
float GrpAngleToRadians(int angle);

// --- calls of the 16-bit build ----------------------------------------------------------------
//
// What only `game2` draws and loads: it has no blending or turned sprites, so a few screens turn
// pictures in software, cover the screen with opaque transitions and compose into a blank plane.
// The 3D build's screens draw otherwise; there these calls queue nothing, and the loads load the
// picture as stored.

// GrpLoadTextureEx with the picture kept in system memory (systemMemory non-zero) or, for the
// Mirrored form, stored mirrored left-right (the second player's character art).
int GrpLoadTextureSys(int slot, const char* folder, const char* name, int colorKey, int systemMemory);
int GrpLoadTextureMirrored(int slot, const char* folder, const char* name, int colorKey, int systemMemory);
// A blank width x height picture in the slot to compose into (queue with the render state's
// targetPlane set to it), black transparent when colorKey is non-zero; 1/0.
int GrpCreatePlane(int slot, int width, int height, int colorKey);
// The picture at its scaled size centred on (x, y), turned by angle radians, clockwise on the
// screen for a positive angle. Turned in software: the slot's picture must be a power of two on
// each side, its surroundings in the colour key. An angle of exactly 0 is a stretched copy.
void GrpDrawSpriteRotScaleSoft(int x, int y, float angle, float scale, int slot, const KezRect* source,
                               int layer);
// Frame 0..36 of a screen transition: index 1 a tile dissolve, 2 a closing and opening circle;
// frames 0-14 close, 15-21 cover the whole screen, 22-36 open. Other indices and frames draw nothing.
void GrpStartTransition(int index, int frame, int layer);
// From this entry of the flush on, blits into the slot's plane (-1 the screen) are held to the
// rectangle, in later frames too, until another such entry changes it.
void GrpSetClipRectQueued(int slot, const KezRect* rect, int layer);
// p from 0 (nothing covered) to 128 (all covered, as is anything above): an iris closing on the
// screen centre, and bars sweeping in from both sides, in the colour.
void GrpDrawIris(int p, const GrpColor* color, int layer);
void GrpDrawBarWipe(int p, const GrpColor* color, int layer);
