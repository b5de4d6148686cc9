// The playfield's pictures: the cells by kind (their animations, scale, knock offsets, shake and
// grey look), quad and step blocks with their hit animations, giant bubbles with their swing and
// hovering face, the moving objects, and the backing behind the field.
//
// The backing writes depth 200 over the field's rectangle (150 where a special stage masks it)
// and every cell is drawn with the equal depth test at 200, so the cells show only inside the
// field and outside the mask: the depth buffer clips them instead of every sprite. The cells'
// drawing also advances their animation (frame timers, the giants' swing and hover, the blocks'
// hit counters), so it runs every update whether or not the frame is shown.
//
// Positions x, y are a field's 1/16-px positions; with a field its origin is added, without one
// (the launcher's bubbles) they are already relative to the screen centre.
#pragma once

struct BubbleCell;
class CPlayerField;

// Layers of the cells and the moving objects.
enum : int {
    kCellLayer = 32,
    kGiantLayer = 38,
    kLostCellLayer = 110,  // once the round is lost the grey field lies over the round's end
    kLostGiantLayer = 113,
    kPoolLayer = 99,
    kPoolGlowLayer = 100,
    kSparkleLayer = 98,  // minus the sparkle's age
    kGiantBreakLayer = 116,
    kBackingLayer = 25,
};

// The common animated sprite of a cell; the alternate table is the colour animation without its
// long rest. Kinds that are not solid draw nothing.
void DrawBubbleSprite(BubbleCell& cell, const CPlayerField* field, int x, int y, int layer, int alpha,
                      bool alternate);
void DrawCellBubble(BubbleCell& cell, const CPlayerField* field, int x, int y, int layer);
void DrawCellBubbleAlt(BubbleCell& cell, const CPlayerField* field, int x, int y, int layer);
// The bubble, then its glow turned by angle (20-bit units) on the glow layer.
void DrawPiercingBubble(BubbleCell& cell, const CPlayerField* field, int x, int y, int layer, int angle,
                        int glowLayer);
// The filled quarters, then each quarter's flash for 24 frames after a hit (sound 33 as it starts).
void DrawQuadBlock(BubbleCell& cell, const CPlayerField& field, int x, int y, int layer);
// The block and its sign; after a hit a 59-frame press (sound 34 as it starts) with a burst. On
// its own layers 34-36, or all of it on `layer` when one is given.
void DrawStepBlock(BubbleCell& cell, const CPlayerField& field, int x, int y, int layer = -1);
// Body, gloss and highlight, the swing after a knock and the hovering face.
void DrawGiantBubble(BubbleCell& cell, const CPlayerField& field, int x, int y, int layer);
// The ring under a rising attack bubble.
void DrawTargetRing(const CPlayerField& field, int x, int y, int layer);
// A special stage's masked areas: depth 150 written where no bubble may show.
void DrawStageOutline();

// The burst size of a pressed step block and a swinging giant's step, exposed for the tests.
struct SwingStep {
    int x, y;           // 1/16 px
    int width, height;  // px
};
SwingStep GiantSwingStep(int direction, int step);
