// Character animations of the screens between rounds: a frame list per character, stepped one
// frame a call by a control byte per entry (go on, jump back, a counted loop). The challenge
// result shows player 1's character with it; the player select animates its portraits in the
// same format with tables of its own.
#pragma once

#include <cstdint>

// One entry of a frame list. The picture is the whole texture from its top-left corner.
struct CharacterAnimFrame {
    int16_t slot;     // added to the caller's first slot
    uint8_t width8;   // source width / 8
    uint8_t height8;  // source height / 8
    int8_t dx, dy;    // pixels from the figure's place
    int8_t duration;  // frames; negative: the same frames, the picture mirrored
    uint8_t control;  // kAnim... in bits 6-7, a count in bits 0-5
};

enum : uint8_t {
    kAnimNext = 0,        // go to the next entry
    kAnimBack = 64,       // go back by the count
    kAnimSetLoop = 128,   // loop counter := count + 1 unless a loop runs; go to the next entry
    kAnimLoopBack = 192,  // loop counter - 1; while it is still 1 or more go back by the count,
                          // else stay on this entry
    kAnimKindMask = 192,
    kAnimCountMask = 63,
};

struct CharacterAnimList {
    const CharacterAnimFrame* frames;
    int16_t count;
};

// Where a list stands: the entry, the frames it still shows, the loop counter (0: none runs).
struct CharacterAnimCursor {
    int16_t index = 0;
    int16_t timer = 1;
    int16_t loop = 0;
};

// Puts the cursor on an entry (clamped into the list) for its whole duration.
void StartCharacterAnim(CharacterAnimCursor* cursor, const CharacterAnimList& list, int index);
// One frame on: the entry's time runs down and on its last frame the control byte picks the
// next entry. An index that a jump would move outside the list stays inside it.
void StepCharacterAnim(CharacterAnimCursor* cursor, const CharacterAnimList& list);

// Draws an entry as a box of its source size scaled by scale/4096 about the centre of its
// full-size box, which stands centred on x + dx with its bottom at y + dy - lift. mirror flips
// the whole figure (offsets too); a negative duration flips the picture once more. A picture
// wider than 256 pixels lies in two slots, the first 256 wide.
void DrawCharacterAnimFrame(const CharacterAnimFrame& frame, int firstSlot, int x, int y, int layer,
                            int alpha, int lift, bool mirror, int scale);

// --- the challenge result's character ------------------------------------------------------------

enum {
    kResultAnimRows = 2,       // row 1 shows the figure mirrored
    kResultZoomFrames = 32,    // the win pose grows in over these frames
    kResultPairCharacter = 8,  // drawn as two figures
    kResultPairWinEntry = 5,   // where the second figure's win pose starts
};

// The lists of a character (0-9; others read as 0): the figure, the second figure of the pair
// (count 0 for the others), and the entry where the win pose starts.
struct ResultAnimSet {
    CharacterAnimList figure;
    CharacterAnimList second;
    int16_t winEntry;
};
const ResultAnimSet& ResultAnimOf(int character);

// What a row shows, kept between frames.
struct ResultAnimRow {
    int16_t kind = -1;                 // as SetResultAnim took it
    int16_t started = 0;               // 0 until the first draw put the cursors in place
    int16_t zoom = kResultZoomFrames;  // frames of the zoom-in shown so far
    CharacterAnimCursor figure, second;
};
extern ResultAnimRow g_resultAnim[kResultAnimRows];

// kind < 0: idle from entry 0; 0: from entry 1; > 0: the character's win pose, zooming in. The
// cursors take their places at the row's next draw, which knows the character.
void SetResultAnim(int row, int kind);
// Draws the row's figure (and the pair's second figure on top) at its entry, then steps it.
void DrawResultAnim(int character, int row, int x, int y, int layer, int alpha, int lift);
// The zoom of frame k (0-31) of the zoom-in, 4096 full size.
int ResultZoomScale(int k);
// The first slot of player 1's character pictures, which the result screen draws from.
int ResultAnimFirstSlot();
