// The actors' frame lists and the characters' state tables.
#include "src/play/CharacterArt.h"

#include <array>

#include "src/base/SoundFrontEnd.h"
#include "src/play/CShooter.h"

namespace {

// Cell `cell` of a sheet of w x h cells, `across` to a row.
constexpr ActorFrame GridCell(int16_t picture, int cell, int across, int w, int h, int16_t duration) {
    // Cells are numbered row by row from the top left: in a sheet four across, cell 5 is column 1
    // of row 1, so its corner lies at (w, h).
    const int16_t x = static_cast<int16_t>((cell % across) * w);
    const int16_t y = static_cast<int16_t>((cell / across) * h);
    return {x,
            y,
            static_cast<int16_t>(x + w),
            static_cast<int16_t>(y + h),
            picture,
            duration,
            0,
            0,
            0,
            kFrameStartsNothing,
            kCueNone,
            kCueNone};
}
constexpr ActorFrame Figure(int16_t picture, int cell, int16_t duration, int16_t cue1 = kCueNone,
                            uint8_t starts = kFrameStartsNothing, int16_t cue2 = kCueNone) {
    // Figure sheets are two cells wide, so cell 3 is the right half of the second row.
    ActorFrame f = GridCell(picture, cell, 2, kFigureWidth, kFigureHeight, duration);
    f.cue1 = cue1;
    f.starts = starts;
    f.cue2 = cue2;
    return f;
}
// Helper and intro sheets are four cells wide, so helper cell 4 starts the second row.
constexpr ActorFrame Helper(int cell, int16_t duration) {
    return GridCell(kPicHelper, cell, 4, kHelperWidth, kHelperHeight, duration);
}
constexpr ActorFrame IntroCell(int cell, int16_t duration) {
    return GridCell(kPicIntro, cell, 4, kFigureWidth, kFigureHeight, duration);
}
// A frame without a picture.
constexpr ActorFrame Blank(int16_t duration, int16_t cue1 = kCueNone, uint8_t starts = kFrameStartsNothing) {
    // Picture -1 with an empty rectangle marks a frame that shows nothing but still takes its time
    // and can still carry a cue or start something.
    return {0, 0, 0, 0, -1, duration, 0, 0, 0, starts, cue1, kCueNone};
}
// The duration field carries the code here instead of a time. The target is an index into the same
// list, so adding or removing frames before the target means changing the number.
constexpr ActorFrame Jump(int frame) {
    return Blank(JumpCode(frame));
}
// Ends a list by sending the actor to another state; the state named must have frames in that
// character's table.
constexpr ActorFrame Force(int state) {
    return Blank(ForceCode(state));
}
// ActorYields reads this mark from frame 0 of a list, so set it there and not on a later frame.
constexpr ActorFrame Yield(ActorFrame f) {
    f.yield = 1;
    return f;
}
constexpr ActorFrame Starting(ActorFrame f, uint8_t starts) {
    f.starts = starts;
    return f;
}

// --- the lists every character shares --------------------------------------------------------

constexpr ActorFrame kRest[] = {Yield(Helper(0, 40)), Helper(1, 40), Jump(0)};
// The helper takes up the bubble over 4 + 4 + 10 = 18 time units and then goes back to its rest
// list.
constexpr ActorFrame kNewBubble[] = {Helper(2, 4), Helper(3, 4), Helper(4, 10), Force(kActorRest)};
constexpr ActorFrame kIdle[] = {Yield(Figure(kPicIdle, 0, 40)), Figure(kPicIdle, 1, 40), Jump(0)};
// The turn that follows the aim: the side drawing picks the frame from the aim.
constexpr ActorFrame kTurn[] = {
    Yield(Figure(kPicTurnA, 0, 6)), Figure(kPicTurnA, 1, 6), Figure(kPicTurnA, 2, 6),
    Figure(kPicTurnA, 3, 6),        Figure(kPicTurnB, 0, 6), Figure(kPicTurnB, 1, 6),
    Figure(kPicTurnB, 2, 6),        Figure(kPicTurnB, 3, 6), Jump(0)};
constexpr ActorFrame kAimRight[] = {Yield(Figure(kPicTurnB, 1, 8)), Figure(kPicTurnB, 2, 8), Jump(0)};
constexpr ActorFrame kAimLeft[] = {Yield(Figure(kPicTurnA, 2, 8)), Figure(kPicTurnA, 1, 8), Jump(0)};
constexpr ActorFrame kGlad[] = {Figure(kPicMood, 0, 12, kCueGlad), Figure(kPicMood, 1, 12), Jump(0)};
constexpr ActorFrame kLost[] = {Figure(kPicEnd, 2, 20, kCueLose), Figure(kPicEnd, 3, 20), Jump(0)};
constexpr ActorFrame kHit[] = {Figure(kPicHit, 0, 6, kCueDamage), Figure(kPicHit, 1, 6),
                               Figure(kPicHit, 0, 6), Figure(kPicHit, 1, 6), Force(kActorIdle)};
// The four pictures are written out three times, 12 x 5 = 60 time units, because a jump back to
// frame 0 would reach the voice cue again and never come to the Force at the end.
constexpr ActorFrame kBigReaction[] = {Figure(kPicBig, 0, 5, kCueAttackVoice),
                                       Figure(kPicBig, 1, 5),
                                       Figure(kPicBig, 2, 5),
                                       Figure(kPicBig, 3, 5),
                                       Figure(kPicBig, 0, 5),
                                       Figure(kPicBig, 1, 5),
                                       Figure(kPicBig, 2, 5),
                                       Figure(kPicBig, 3, 5),
                                       Figure(kPicBig, 0, 5),
                                       Figure(kPicBig, 1, 5),
                                       Figure(kPicBig, 2, 5),
                                       Figure(kPicBig, 3, 5),
                                       Force(kActorIdle)};
// This shares a sheet with the hit list but uses its lower two cells. Its cue is an effect number,
// which ResolveCue passes through unchanged for any character.
constexpr ActorFrame kSmallReaction[] = {Figure(kPicHit, 2, 6, kCueFirstEffect), Figure(kPicHit, 3, 6),
                                         Figure(kPicHit, 2, 6), Figure(kPicHit, 3, 6), Force(kActorIdle)};
constexpr ActorFrame kWorried[] = {Figure(kPicMood, 2, 16), Figure(kPicMood, 3, 16), Jump(0)};
constexpr ActorFrame kWon[] = {Figure(kPicEnd, 0, 15, kCueWin), Figure(kPicEnd, 1, 15), Jump(0)};
// Idle for long loops until something of higher priority comes: a set of idle does not end it.
constexpr ActorFrame kIdleLong[] = {Yield(Figure(kPicIdle, 2, 30)), Figure(kPicIdle, 3, 30),
                                    Figure(kPicIdle, 2, 30), Figure(kPicIdle, 3, 30), Jump(0)};
// Eight cells of 6 make a round of 48 time units. There is no Force at the end, so the list loops
// until the state is changed from elsewhere.
constexpr ActorFrame kIntro[] = {IntroCell(0, 6), IntroCell(1, 6), IntroCell(2, 6),
                                 IntroCell(3, 6), IntroCell(4, 6), IntroCell(5, 6),
                                 IntroCell(6, 6), IntroCell(7, 6), Jump(0)};

// --- lists of one character ------------------------------------------------------------------

// Character 0 falls apart when it loses: the pieces hang a moment, then rise and fade.
constexpr ActorFrame kShatteringLoss[] = {
    Figure(kPicEnd, 2, 24, kCueLose),
    {0, 0, kShatterWidth, kShatterHeight, kPicShatter, 30, 0, 0, 0, kFrameStartsShatter, kCueNone, kCueNone},
    Blank(12, kCueFirstEffect + 6),
    Blank(1, kCueNone, kFrameReleasesShatter),
    Blank(600),
    Jump(4)};

// Character 1 tires of waiting, rises (state 16) and comes down in a hop (state 15).
constexpr int kRiseState = 16;
constexpr int kHopState = 15;
// After 60 time units this forces state 16, so a table that uses this list must also fill in
// `rise`, as Okku() does.
constexpr ActorFrame kIdleLongThenRise[] = {Yield(Figure(kPicIdle, 2, 30)), Figure(kPicIdle, 3, 30),
                                            Force(kRiseState)};
// Loops on its own and names no next state; leaving it is up to the code that sets states.
constexpr ActorFrame kRise[] = {Figure(kPicIdle, 2, 8), Figure(kPicIdle, 3, 8), Jump(0)};
constexpr ActorFrame kHop[] = {Figure(kPicBig, 0, 8), Figure(kPicBig, 1, 8), Jump(0)};

// Character 2 leaves fading copies of itself behind.
constexpr ActorFrame kBigReactionCopies[] = {Figure(kPicBig, 0, 5, kCueAttackVoice, kFrameStartsCopy),
                                             Figure(kPicBig, 1, 5, kCueNone, kFrameStartsCopy),
                                             Figure(kPicBig, 2, 5, kCueNone, kFrameStartsCopy),
                                             Figure(kPicBig, 3, 5, kCueNone, kFrameStartsCopy),
                                             Figure(kPicBig, 0, 5, kCueNone, kFrameStartsCopy),
                                             Figure(kPicBig, 1, 5, kCueNone, kFrameStartsCopy),
                                             Figure(kPicBig, 2, 5),
                                             Figure(kPicBig, 3, 5),
                                             Force(kActorIdle)};

// Character 8, the pair: confetti when it is glad or strikes back, and the second figure's voice.
constexpr ActorFrame kGladConfetti[] = {Figure(kPicMood, 0, 12, kCueGlad, kFrameStartsParticles),
                                        Figure(kPicMood, 1, 12, kCueNone, kFrameStartsParticles), Jump(0)};
// Particles start with the first frame and again with the fourth, 15 time units in, where the
// second figure's voice joins.
constexpr ActorFrame kBigReactionConfetti[] = {Figure(kPicBig, 0, 5, kCueAttackVoice, kFrameStartsParticles),
                                               Figure(kPicBig, 1, 5),
                                               Figure(kPicBig, 2, 5),
                                               Figure(kPicBig, 3, 5, kCueSecond, kFrameStartsParticles),
                                               Figure(kPicBig, 0, 5),
                                               Figure(kPicBig, 1, 5),
                                               Figure(kPicBig, 2, 5),
                                               Figure(kPicBig, 3, 5),
                                               Force(kActorIdle)};
// The second figure's voice sits in the second cue slot, so the first stays empty. Frame 0 must
// keep its yield mark as in the common long idle.
constexpr ActorFrame kIdleLongPair[] = {
    Yield(Figure(kPicIdle, 2, 30, kCueNone, kFrameStartsNothing, kCueSecond)), Figure(kPicIdle, 3, 30),
    Figure(kPicIdle, 2, 30), Figure(kPicIdle, 3, 30), Jump(0)};

// Takes the length from the array type, so the count cannot drift from the list. It keeps a
// pointer to the frames, so the list must have static storage, as the namespace-scope arrays here
// have.
template <size_t N>
constexpr ActorState S(const ActorFrame (&frames)[N]) {
    return {frames, static_cast<int16_t>(N)};
}
// An empty state has a null frame pointer; check the count before reading frame 0, as ActorYields
// does.
constexpr ActorState kNone{nullptr, 0};

// A character's state table: state 0 is never set; 14 holds the intro's frames. The states
// that differ between characters are the arguments.
struct Varying {
    // The members share one type and kPlain fills them by position, so a changed order here would
    // compile and silently swap lists.
    ActorState turnRight, turnLeft, lost, bigReaction, glad, idleLong, hop, rise;
};
using StateTable = std::array<ActorState, kActorStateCount>;
// The position in the initializer is the state number: 4 and 5 are the turns, 6 is glad, 13 the
// long idle, 15 the hop and 16 the rise. A list put in the wrong place would play for another
// state and take that state's priority.
constexpr StateTable States(const Varying& v) {
    return {kNone,     S(kRest), S(kNewBubble), S(kIdle),          v.turnRight, v.turnLeft, v.glad,
            v.lost,    S(kHit),  v.bigReaction, S(kSmallReaction), S(kWorried), S(kWon),    v.idleLong,
            S(kIntro), v.hop,    v.rise};
}
// The starting point the other variants copy and then change. Its hop and rise are empty, so
// states 15 and 16 have a count of 0 unless a variant fills them.
constexpr Varying kPlain{S(kAimRight), S(kAimLeft),  S(kLost), S(kBigReaction),
                         S(kGlad),     S(kIdleLong), kNone,    kNone};
// Both directions share one list, because the frame to show depends on the aim rather than on
// time.
constexpr Varying Turning() {
    Varying v = kPlain;
    v.turnRight = v.turnLeft = S(kTurn);
    return v;
}
constexpr Varying Rolph() {
    Varying v = kPlain;
    v.lost = S(kShatteringLoss);
    return v;
}
// The long idle ends by forcing the rise, so the two must be replaced together; keeping one
// without the other would lead into an empty state.
constexpr Varying Okku() {
    Varying v = Turning();
    v.idleLong = S(kIdleLongThenRise);
    v.hop = S(kHop);
    v.rise = S(kRise);
    return v;
}
constexpr Varying Snook() {
    Varying v = Turning();
    v.bigReaction = S(kBigReactionCopies);
    return v;
}
constexpr Varying Pair() {
    Varying v = kPlain;
    v.bigReaction = S(kBigReactionConfetti);
    v.glad = S(kGladConfetti);
    v.idleLong = S(kIdleLongPair);
    return v;
}
// The index is the character number and must match the rows of kVoiceRoles. The tables live in
// static storage because Table() keeps pointers into them.
constexpr std::array<StateTable, kCharacterCount> kStates = {
    States(Rolph()),   States(Okku()),    States(Snook()), States(Turning()), States(kPlain),
    States(Turning()), States(Turning()), States(kPlain),  States(Pair()),    States(kPlain),
};

// Idle and aiming give way to reactions, reactions to the round's end.
constexpr uint8_t kPriority[kActorStateCount] = {0, 0, 1, 0, 1, 1, 2, 5, 4, 4, 3, 2, 5, 0, 0, 3, 3};

// Characters differ in their lists but share one priority table, so a reaction outranks the same
// states whoever plays it.
constexpr CharacterTable Table(int c) {
    return {kStates[c].data(), kPriority, kActorIdle, kActorRest};
}
constexpr CharacterTable kTables[kCharacterCount] = {Table(0), Table(1), Table(2), Table(3), Table(4),
                                                     Table(5), Table(6), Table(7), Table(8), Table(9)};

// Voice index of each cue role in the character's voice list; -1 when it has none.
constexpr int8_t kVoiceRoles[kCharacterCount][kCueRoleCount] = {
    // -, entrance, damage, win, glad, lose, second figure
    {-1, 3, 1, 3, 5, 2, -1},   {-1, 1, 5, 6, 9, 5, -1}, {-1, 1, 5, 6, 10, 5, -1}, {-1, 1, 6, 7, 8, 9, -1},
    {-1, 0, 4, 10, 12, 9, -1}, {-1, 1, 5, 7, 8, 6, -1}, {-1, 1, 5, 6, 7, 9, -1},  {-1, 1, 5, 6, 8, 5, -1},
    {-1, 1, 5, 6, 14, 12, 9},  {-1, 1, 5, 6, 9, 7, -1},
};

// A number out of range becomes character 0, not the nearest valid one: both -1 and 10 give 0.
int ClampCharacter(int character) {
    return character >= 0 && character < kCharacterCount ? character : 0;
}

}  // namespace

const CharacterTable& CharacterTableOf(int character) {
    return kTables[ClampCharacter(character)];
}

ActorState ActorStateOf(int character, int state) {
    if (state < 0 || state >= kActorStateCount) return kNone;
    return CharacterTableOf(character).states[state];
}

// An unknown state gets 0, the lowest value in the table. For comparison, a hit (state 8) has 4,
// and losing or winning (7 and 12) has 5.
int ActorPriority(int character, int state) {
    if (state < 0 || state >= kActorStateCount) return 0;
    return CharacterTableOf(character).priority[state];
}

int ActorYields(int character, int state) {
    const ActorState s = ActorStateOf(character, state);
    return s.count > 0 ? s.frames[0].yield : 0;
}

// Turns a cue role into a sound number. For character 0, role 2 finds voice 1 and gives
// kSeCharacterVoice0 + 1; role 6 finds -1 there and gives no cue, while character 8 has voice 9
// for it.
int ResolveCue(int character, int cue) {
    // Tested first so that the attack voice and the effect numbers are returned as they are and
    // are not looked up as voice roles.
    if (cue == kCueAttackVoice || cue >= kCueFirstEffect) return cue;
    if (cue <= 0 || cue >= kCueRoleCount) return kCueNone;
    const int voice = kVoiceRoles[ClampCharacter(character)][cue];
    return voice < 0 ? kCueNone : kSeCharacterVoice0 + voice;
}
