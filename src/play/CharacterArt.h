// The characters as the match shows them: each one's picture list (loaded into its side's
// texture slots), its sound set, and the frame lists of its two actors. Actor 0 is the character
// itself, actor 1 the helper figure at the launcher; both play states from one state table.
//
// The pictures, frame lists and motions are the game's own art data. Every character shares one
// sheet layout (the picture indices below), so most of its states share one frame list; what
// differs per character is its voice, its special states and what its frames start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr int kCharacterCount = 10;
// A side's character slots: base .. base + 239, one per picture of the list. These are the
// game's; the 16-bit build's lie three higher (CharacterFirstSlot answers for the build).
constexpr int kCharacterSlotBase = 181;
constexpr int kCharacterSlotBase16 = 184;
constexpr int kCharacterSlotStride = 241;  // player 2's slots lie this far above player 1's
constexpr int kCharacterSlotSpan = 240;

// The slot of picture 0 of the player's (0 or 1) list in the build that runs.
int CharacterFirstSlot(int player);

// The state numbers the rules use are in CShooter.h (kActorRest .. kActorIdleLong); characters
// may have further states, reached only through their own frames' control codes.
constexpr int kActorStateCount = 17;
constexpr int kActorIntroState = 14;  // the intro cut-in's frames, never set as a state

// Frame durations: a positive value shows the frame for that many steps; these codes act at once.
constexpr int16_t ForceCode(int state) {
    return static_cast<int16_t>(0x8000 | state);
}
constexpr int16_t JumpCode(int frame) {
    return static_cast<int16_t>(0x9000 | frame);
}
constexpr bool IsForceCode(int16_t d) {
    return (static_cast<uint16_t>(d) & 0xF000) == 0x8000;
}
constexpr bool IsJumpCode(int16_t d) {
    return (static_cast<uint16_t>(d) & 0xF000) == 0x9000;
}
constexpr int ControlTarget(int16_t d) {
    return static_cast<uint16_t>(d) & 0xFFF;
}

// What a frame starts when it begins.
enum : uint8_t {
    kFrameStartsNothing = 0,
    kFrameStartsCopy = 1,       // a fading copy of the frame, left where it was drawn
    kFrameStartsParticles = 2,  // a handful of the character's particles (character 8)
    kFrameStartsShatter = 3,    // the frame's picture falls apart into pieces that stay put
    kFrameReleasesShatter = 4,  // the pieces rise, spin and fade
};

// Cues: 0 none; -1 the attack voice; 1-15 a voice by its role in the character's voice list;
// 47 and up a sound id of player 1's character samples (PlayCharacterCue moves player 2's).
enum : int16_t {
    kCueNone = 0,
    kCueAttackVoice = -1,
    kCueEntrance = 1,
    kCueDamage = 2,
    kCueWin = 3,
    kCueGlad = 4,
    kCueLose = 5,
    kCueSecond = 6,  // character 8's second figure
    kCueRoleCount = 7,
    kCueFirstEffect = 47,
};

// One frame. The yield byte sits at offset 16, where the state's first frame keeps it.
struct ActorFrame {
    int16_t left, top, right, bottom;  // source rectangle, pixels
    int16_t slot;                      // picture index of the character's list; -1 draws nothing
    int16_t duration;                  // or a control code (above)
    int16_t dx, dy;                    // from the actor's place, 1/16 px, as player 1 sees it
    uint8_t yield;                     // the state's first frame: an equal request gets in
    uint8_t starts;                    // kFrameStarts...
    int16_t cue1, cue2;
};
static_assert(offsetof(ActorFrame, yield) == 16, "the yield byte is the record's 17th");

struct ActorState {
    const ActorFrame* frames;  // null: the character has no such state
    int16_t count;
};

struct CharacterTable {
    const ActorState* states;  // kActorStateCount entries
    const uint8_t* priority;   // by state
    int8_t actor0Start, actor1Start;
};

// The table of a character; characters outside 0..9 read as character 0.
const CharacterTable& CharacterTableOf(int character);
// The state's frames; count 0 when the character has none.
ActorState ActorStateOf(int character, int state);
int ActorPriority(int character, int state);
// The yield byte of the state's first frame.
int ActorYields(int character, int state);
// A cue as PlayCharacterCue takes it: voice roles become the character's voice id.
int ResolveCue(int character, int cue);

// --- pictures and sounds -----------------------------------------------------------------------

// The shared sheet layout: picture index -> what it holds. Figures are 96 x 112 cells, two
// across; the helper's cells are 48 x 56, four across.
enum : int16_t {
    kPicIdle = 0,        // idle 0, 1; idle for long 0, 1
    kPicTurnA = 1,       // turn 0-3: the eight steps of a turn that follows the aim, 8192 each
    kPicTurnB = 2,       // turn 4-7
    kPicMood = 3,        // glad 0, 1; worried 0, 1
    kPicHit = 4,         // hit 0, 1; small reaction 0, 1
    kPicBig = 5,         // big reaction 0-3
    kPicEnd = 6,         // won 0, 1; lost 0, 1
    kPicHelper = 7,      // actor 1: rest 0, 1; a new bubble 0-2
    kPicIntro = 8,       // the intro's eight frames, four across
    kPicShatter = 9,     // character 0: the picture that falls apart, 176 x 136
    kPicConfetti = 10,   // character 8: 12 frames across, 4 looks down, 16 x 16 each
    kPicSparkle = 64,    // character 5: its particle, 32 x 32 (slot 245 of player 1)
    kPicSheetCount = 9,  // indices 0-8 exist for every character
};
constexpr int kFigureWidth = 96, kFigureHeight = 112;
constexpr int kHelperWidth = 48, kHelperHeight = 56;
constexpr int kShatterWidth = 176, kShatterHeight = 136;
constexpr int kConfettiSize = 16, kConfettiFrames = 12, kConfettiLooks = 4;
constexpr int kSparkleSize = 32;

// The width in pixels of the layout's picture at that index, 0 where the layout has none: where a
// cell lies in a picture stored mirrored.
int CharacterPictureWidth(int index);

// The picture list: N entries, an empty one (null) leaves its slot released.
int CharacterPictureCount(int character);
const char* CharacterPictureName(int character, int index);
// Where each character's picture of the next-opponent screens and endings comes from: "naka%d"
// with the art number, six pieces in "next".
int CharacterArtNumber(int character);

// The characters' samples, by sound set: 0 DUV, 1 PELLO, 2 OKKU, 3 GLOMPER, 4 NIB&ZOFF, 5 SNOOK,
// 6 ZEEP, 7 DAME Q, 8 TIBBOLO, 9 ROLPH. A side has ids for 10 effects and 20 voices; the pair's
// second figure's voices take the ids after the first figure's.
constexpr int kSoundSetCount = 10;
constexpr int kSoundSetEffects = 10;
constexpr int kSoundSetVoices = 20;
using SampleList = std::span<const char* const>;
struct CharacterSoundSet {
    SampleList effects;
    SampleList voices;         // the character's, or the pair's first figure's
    SampleList partnerVoices;  // the pair's second figure's; empty for every other character
};
// Set 0 for a number outside 0..9.
const CharacterSoundSet& SoundSetAt(int set);
const CharacterSoundSet& CharacterSoundsOf(int character);

// Slots CharacterFirstSlot(player) + i from "player\<c>" (with alternate colours "player\<c>\2p"
// and "<name>_2p"); the slots past the list up to base + 239 are released. The 16-bit build
// loads its own art, "low_<name>" from "player\low\<c>", player 2's stored mirrored since its
// blits cannot mirror cheaply. Player 1 also loads its "naka" picture where the wipe takes its
// picture (g_wipePictureSlot). 1/0 (0 at the first picture missing).
int LoadCharacterImages(int player, int character, int alternate);
// Effects into 47 + i (player 2: 58 + i), voices into 69 + i (90 + i); the rest of each range
// released. 1/0.
int LoadCharacterSounds(int player, int character);
