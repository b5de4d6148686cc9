/*
 * Plays a character's entrance as a frame-by-frame sequence. StartIntroCutIn adds a task to the
 * game task list, sets up the shared s_cutIn with an init step and tries the first frame at once;
 * CutInTask then makes one step per call until IntroCutInStep returns 1. A step draws the picture
 * for the current counter and only then advances it, so a position is either worked out from the
 * frame number or summed up in s_cutIn. The token ties a task to the cut-in it was started for.
 */
#include "src/play/IntroCutIn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "src/base/CGameTaskList.h"
#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/CharacterArt.h"
#include "src/play/ShooterSide.h"

namespace {

// The sequences' last frame (drawn, then the sequence ends); 3 and 5 end as their counter
// reaches 170 and 220, which comes to the same; 8 has none.
constexpr int kLastFrame[kCharacterCount] = {352, 261, 167, 169, 197, 219, 195, 99, 0, 44};

constexpr int kEffect47 = 47;
constexpr int kEntranceVoice = 70;
constexpr int kRolphVoice = 72;
constexpr int kSoundLanding = 2;
constexpr int kSoundThud = 37;
constexpr double kPi = 3.14159265358979323846;

// One cut-in's globals.
struct CutIn {
    int frame = 0;  // the sequence frame counter n
    int tick = 0;   // every call
    int token = 0;  // the running task's, so that a retired task stops
    // In 1/16 px. The sequences of characters 4 and 6 move x along, that of character 0 moves y;
    // the others work their offset out from the frame number and leave both alone.
    int x = 0, y = 0;
    int speed = 0;
    int phase = 0;
};
CutIn s_cutIn;

struct CutInWork {
    CShooter* shooter;
    int token;
};
static_assert(sizeof(CutInWork) <= CGameTaskList::kWorkSize, "the task's work holds it");

// A task whose token is no longer the current one reports itself finished without touching
// s_cutIn, which by then belongs to a later cut-in.
int32_t CutInTask(CKezTaskNode* node, int32_t) {
    const auto* work = static_cast<const CutInWork*>(node->Work());
    if (work->token != s_cutIn.token) return 1;
    return IntroCutInStep(*work->shooter, 0) ? 1 : 0;
}

// The clamp lets a sequence ask for eight pictures of a state that has fewer: the last one is then
// held. The state needs at least one frame.
const ActorFrame& IntroFrame(const CShooter& s, int index) {
    const ActorState st = ActorStateOf(s.character, kActorIntroState);
    return st.frames[std::clamp(index, 0, st.count - 1)];
}

void Cue(const CShooter& s, int id) {
    s.PlayCharacterCue(id);
}

// Character 0 drops through a hatch that opens and closes in the side's floor.
void StepRolph(CShooter& s, int n, int layer) {
    if (n == 64) Cue(s, kRolphVoice);
    if (n == 48) Cue(s, kEffect47);
    CutIn& g = s_cutIn;
    // From the 400 set at init, y grows by 16 a frame; from frame 193 on it is pinned to 3472.
    g.y = n > 192 ? 3472 : g.y + 16;
    // A picture number in 1/4096: the turn slows as the fall goes on, from 1365 a frame (a picture
    // every 3 frames) below frame 64 to 585 (every 7) from frame 256. After frame 283 picture 0
    // stays.
    g.phase = n > 283 ? 0 : g.phase + 4096 / (n / 64 + 3);
    int e = 0;
    // The hatch's width follows half a cosine wave: 0 at frame 0, 66 at frame 11, 132 while open,
    // then back to 0 at frame 198.
    if (n <= 21) {
        e = TruncToInt(66.0 - 66.0 * std::cos(n * kPi / 22.0));
    } else if (n <= 175) {
        e = 132;
    } else if (n <= 198) {
        e = TruncToInt(66.0 + 66.0 * std::cos((n - 176) * kPi / 22.0));
    }
    if (e > 0) {
        // Half the width is taken off the centre, 56 or 584, so the hatch opens to both sides.
        const int left = (s.player == 1 ? 584 : 56) - e / 2;
        const KezRect bar{left, 303, left + e, 313};
        const GrpColor black{0, 0, 0};
        GrpFillRect(&bar, 128, &black, layer + 1);
    }
    SpritePart part{};
    // -4224 is 264 px left of the screen's middle at 320, which gives the hatch centre 56; 308 is
    // the middle of the bar's 303 to 313.
    DrawCharacterPartClipped(s, IntroFrame(s, (g.phase >> 12) % 8), &part, -4224, g.y,
                             layer - kCharacterLayerBase, 308, 480);
}

void DrawIntroFrame(const CShooter& s, int index, int x, int y, int layer, int alpha = 128) {
    SpritePart part{};
    part.alpha = alpha;
    DrawCharacterPart(s, IntroFrame(s, index), &part, x, y, layer - kCharacterLayerBase, true, true);
}

}  // namespace

int IntroCutInLength(int character) {
    // Frames count from 0, so character 0 with last frame 352 takes 353 calls.
    return character >= 0 && character < kCharacterCount ? kLastFrame[character] + 1 : 1;
}

int IntroCutInStep(CShooter& s, int init) {
    CutIn& g = s_cutIn;
    g.tick += 1;
    // An init call passes this gate, so the start position is set even while input is still
    // blocked.
    if (!init && !g_stage.inputAllowed) return 0;
    int px, py;
    ActorPlace(s, 0, &px, &py);
    if (init) {
        g.frame = 0;
        g.phase = 0;
        g.speed = 0;
        g.x = px;
        g.y = s.character == 0 ? 400 : py;
        if (s.character == 4) g.x = px - 7700;  // 5 + 10 + ... + 275: where its speed brings it
        // Frames 0 to 171 add 48 each, 172 times in all, so the walk ends exactly on px.
        if (s.character == 6) g.x = px - 48 * 172;
        return 0;
    }
    const int n = g.frame;
    const int layer = s.SideLayer();
    switch (s.character) {
        case 0:
            StepRolph(s, n, layer);
            break;
        case 1: {
            // Spins down from above and lands.
            if (n == 0) Cue(s, kEntranceVoice);
            if (n == 150) Cue(s, kEffect47);
            if (n == 214) FieldEvents().RequestSE(kSoundLanding);
            // Height and turn both run out at frame 150: the start is 150 * 24 = 3600 units, or
            // 225 px, above the place.
            const int left = std::max(0, 150 - n);
            SpritePart part{};
            DrawCharacterPartRot(s, IntroFrame(s, (n / 6) % 8), &part, px, py - left * 24, left * 8192,
                                 layer - kCharacterLayerBase);
            break;
        }
        case 2: {
            // Dashes in from its side, leaving fading copies.
            if (n == 16) Cue(s, kEntranceVoice);
            // Starts 80 * 64 = 5120 units (320 px) away and arrives at frame 80.
            const int x = px - std::max(0, 80 - n) * 64;
            SpritePart part{};
            DrawCharacterPart(s, IntroFrame(s, (n / 4) % 8), &part, x, py, layer - kCharacterLayerBase);
            if (n % 4 == 0 && n < 80) {
                // The effect takes a screen position, so player 2's copy needs its x mirrored
                // here. It is spawned from the same part the drawing call was given, so the draw
                // has to come first.
                const int screenX = s.player == 1 ? -x : x;
                s.SpawnSpriteEffect(part, CharacterFirstSlot(s.player) + kPicIntro, screenX, py, 0,
                                    0x100000 / 24);
            }
            break;
        }
        case 3:
            // Rises out of the floor.
            if (n == 76) Cue(s, kEntranceVoice);
            DrawIntroFrame(s, (n / 8) % 8, px, py + std::max(0, 60 - n) * 32, layer);
            break;
        case 4:
            if (n < 55) {
                g.speed += 5;
                g.x += g.speed;
            }
            if (n == 55) FieldEvents().RequestSE(kSoundThud);
            DrawIntroFrame(s, n < 55 ? (n / 4) % 8 : 0, g.x, py, layer);
            break;
        case 5:
            // Fades in.
            if (n == 0) Cue(s, kEntranceVoice);
            // Full alpha, 128, is reached at frame 64.
            DrawIntroFrame(s, (n / 10) % 8, px, py, layer, std::min(128, 2 * n));
            break;
        case 6:
            // Walks in, a step every 8 frames.
            if (n == 64) Cue(s, kEntranceVoice);
            if (n == 172) Cue(s, kEffect47);
            if (n < 172) g.x += 48;
            DrawIntroFrame(s, n < 172 ? (n / 8) % 4 : 4, g.x, py, layer);
            break;
        case 7: {
            // Two hops on the spot.
            if (n == 0) Cue(s, kEntranceVoice);
            // Each hop is a parabola over 25 frames, zero at k = 0 and highest at k = 12 and 13:
            // 12 * 13 * 4 = 624 units, 39 px.
            const int k = n % 25;
            DrawIntroFrame(s, (n / 5) % 8, px, py - (n < 50 ? k * (25 - k) * 4 : 0), layer);
            break;
        }
        case 9:
            if (n == 0) Cue(s, kEntranceVoice);
            DrawIntroFrame(s, (n / 3) % 8, px, py, layer, std::min(128, 8 * n));
            break;
        default:
            break;
    }
    const int c = std::clamp<int>(s.character, 0, kCharacterCount - 1);
    if (n < kLastFrame[c]) {
        g.frame = n + 1;
        return 0;
    }
    // The counter is not advanced here, so another step after the end would raise the intro count
    // again; callers must stop once they get 1.
    g_stage.introCount += 1;
    s.introRunning = 0;
    s.SetAnimState(0, kActorIdle);
    return 1;
}

void CShooter::StartIntroCutIn() {
    auto* work =
        static_cast<CutInWork*>(g_gameTaskList.AddTask(kCutInPriority, 0, 0, CutInTask, nullptr, nullptr));
    if (!work) {
        // No task, no entrance: the CPU must not wait for one.
        g_stage.introCount += 1;
        introRunning = 0;
        return;
    }
    // The new token has to be taken before it is stored in the work, or a task still running from
    // before would match it too.
    s_cutIn.token += 1;
    work->shooter = this;
    work->token = s_cutIn.token;
    IntroCutInStep(*this, 1);
    // A sequence of a single frame, such as character 8's, can end in this very call. The token
    // then moves on so that the task just added stops instead of ending the sequence a second
    // time.
    if (IntroCutInStep(*this, 0)) s_cutIn.token += 1;
}
