// The character actors: the state machine's priorities, the frame lists and their control codes,
// the cues, the fading copies, the particles (which draw Random) and the shatter; and a check of
// every character's frame lists.
#include <gtest/gtest.h>

#include <set>

#include "VisKit.h"
#include "src/play/CharacterArt.h"
#include "src/play/ShooterSide.h"

namespace {

using playkit::MapBuilder;
using viskit::SourceOf;

// Drives one side's drawing by hand and reads the actor fields, the draw log, the recorded sounds
// and the count of random draws after it. StartAs sets up the round, a test puts an actor into a
// state with SetAnimState, and Side then runs DrawSide, which moves the frame lists on and plays
// their cues. The shooters are globals that Start fills in again, so a test has to call StartAs
// before it touches an actor.
struct ActorTest : viskit::VisTest {
    void StartAs(int character, int gameType = kGame1PPuzzle) {
        if (IsBattleType(gameType)) {
            Start(gameType, MapBuilder(2).Rows({"r g b y o p w"}), character);
        } else {
            Start(gameType, MapBuilder(2).Rows({"# # # # # # #", "r . . . . . . ."}), character);
        }
    }
    // The side drawing of a number of updates.
    void Side(int updates, int player = 0) {
        // The log is emptied before each update, so after the loop it holds the orders of the last
        // update alone, while sounds and random draws add up over the whole run.
        for (int i = 0; i < updates; ++i) {
            GrpResetOrder();
            Shooter(player).DrawSide();
        }
    }
    // The reference points into the global shooter, so a test can hold it across updates and see
    // the new values.
    CharacterActor& Actor(int actor = 0, int player = 0) { return Shooter(player).actors[actor]; }
};

// The result is read from the requested field and not from the state, because a request is only
// noted here and no update runs to carry it out. Both the running state and an earlier request can
// hold a new one back: with a hit running, a big reaction leaves 0, while from idle a worried
// request replaces a glad one of equal rank. The minus sign skips both comparisons, so idle gets
// in even over the won state.
TEST_F(ActorTest, RequestsTakeEffectByPriorityAndTheStatesYield) {
    StartAs(3);
    struct Case {
        const char* name;
        int state, requested, request, result;
    } cases[] = {
        {"an aim interrupts idle", kActorIdle, 0, kActorAimRight, kActorAimRight},
        {"a lower reaction waits for a hit", kActorHit, 0, kActorSmallReaction, 0},
        {"an equal one too, a hit does not yield", kActorHit, 0, kActorBigReaction, 0},
        {"a higher one does not", kActorHit, 0, kActorWon, kActorWon},
        {"below the request already made", kActorIdle, kActorBigReaction, kActorSmallReaction,
         kActorBigReaction},
        {"equal to it, through a yielding state", kActorIdle, kActorGlad, kActorWorried, kActorWorried},
        {"a forced request always", kActorWon, 0, -kActorIdle, kActorIdle},
    };
    // The rows share one actor, so both inputs are written anew for each. No row leaves the actor
    // in the long idle, where setting plain idle would have no effect and the next row would start
    // from the wrong state.
    for (const Case& c : cases) {
        CharacterActor& a = Actor();
        Shooter().SetAnimState(0, c.state);
        a.requested = static_cast<int8_t>(c.requested);
        Shooter().RequestAnimState(0, c.request);
        EXPECT_EQ(a.requested, c.result) << c.name;
    }
}

TEST_F(ActorTest, IdleDoesNotInterruptIdleForLong) {
    StartAs(3);
    Shooter().SetAnimState(0, kActorIdleLong);
    // A plain set of idle is dropped here, so the long idle keeps its place in its list. For the
    // same reason a long idle list can't end by forcing idle, which the frame list test at the end
    // checks.
    Shooter().SetAnimState(0, kActorIdle);
    EXPECT_EQ(Actor().state, kActorIdleLong);
    Shooter().SetAnimState(0, -kActorBigReaction);
    EXPECT_EQ(Actor().state, kActorBigReaction) << "a negative state is set as its magnitude";
    EXPECT_EQ(Actor().frameTimer, -2);
}

TEST_F(ActorTest, IdleLoopsThroughItsJumpAndAHitHandsBackToIdleWithItsVoice) {
    StartAs(3);
    std::set<int> frames;
    // The state is asserted inside the loop, so the run stops at the update that leaves idle. A
    // frame index resting on the jump code would turn up in the set as a third number.
    for (int i = 0; i < 200; ++i) {
        Side(1);
        frames.insert(Actor().frame);
        ASSERT_EQ(Actor().state, kActorIdle);
    }
    EXPECT_EQ(frames, (std::set<int>{0, 1})) << "the jump code is never shown";

    Shooter().SetAnimState(0, kActorHit);
    // Clearing after the state is set shows that the voice comes from the updates that play the
    // list, not from SetAnimState.
    events.Clear();
    int updates = 0;
    while (Actor().state == kActorHit && updates < 100) {
        Side(1);
        ++updates;
    }
    EXPECT_EQ(Actor().state, kActorIdle) << "the force code hands over";
    // The loop also counts the update that leaves the state: 24 updates end still in the hit, and
    // the 25th meets the force code and ends in idle.
    EXPECT_EQ(updates, 4 * 6 + 1);
    // Character 3's voice list has its damage voice at 6: id 69 + 6.
    EXPECT_EQ(events.sounds, std::vector<int>{75});
}

TEST_F(ActorTest, Player2PlaysItsOwnSamplesAndDrawsMirroredOnItsSide) {
    StartAs(3, kGame2PBattle);
    Shooter(1).SetAnimState(0, kActorHit);
    events.Clear();
    Side(1, 1);
    // Player 2's samples lie 21 ids above player 1's, so the same voice is 75 for one and 96 for
    // the other.
    EXPECT_EQ(events.sounds, std::vector<int>{75 + 21});
    const auto figure = OfSlot(kCharacterSlotBase + kCharacterSlotStride + kPicHit);
    ASSERT_EQ(figure.size(), 1u);
    const KezRect s = SourceOf(figure[0]);
    // Mirroring is done by swapping the left and right of the source rectangle; the corners on the
    // screen keep their order, so their mean is still the centre. For player 1 that is 160 - 104 =
    // 56, and mirrored on a 640 wide screen 640 - 56 = 584.
    EXPECT_GT(s.left, s.right) << "mirrored";
    // Player 1's actor stands 104 px left of its launcher at screen x 160, player 2's mirrored.
    EXPECT_EQ((figure[0].command.cornerX[0] + figure[0].command.cornerX[1]) / 2, 584.0f);
}

TEST_F(ActorTest, TheTurnFollowsTheAimForTheCharactersThatHaveOne) {
    StartAs(1, kGame2PBattle);
    for (int p = 0; p < 2; ++p) {
        // Both sides get the same aim and the same state, so the differing frames 3 and 5 come
        // from the side alone. Player 1's later change from 3 to 4 comes from the state, as the
        // aim is left as it was.
        Shooter(p).aim = 3 * 8192;  // s = 3
        Shooter(p).SetAnimState(0, kActorAimRight);
        Side(2, p);
    }
    EXPECT_EQ(Actor(0, 0).frame, 3);
    EXPECT_EQ(Actor(0, 1).frame, 5);
    Shooter(0).SetAnimState(0, kActorAimLeft);
    Side(2);
    EXPECT_EQ(Actor().frame, 4);
}

TEST_F(ActorTest, ThirtyTwoCopiesAtMostAndEachFadesOut) {
    StartAs(2);
    const SpritePart part{256, 256, 0, 0, 16, 16, 128};
    // Fills the pool to its last slot, so that the next spawn has to be refused.
    for (int i = 0; i < kSpriteEffectCount; ++i)
        EXPECT_EQ(Shooter().SpawnSpriteEffect(part, 200, 0, 0, 0, 0x20000), 1);
    EXPECT_EQ(Shooter().SpawnSpriteEffect(part, 200, 0, 0, 0, 0x20000), 0) << "a full pool drops the copy";
    Shooter().DrawSpriteEffects();
    const auto copies = OfSlot(200);
    ASSERT_EQ(copies.size(), 32u);
    EXPECT_EQ(copies[0].layer, 51);
    EXPECT_EQ(copies[0].command.alpha, 32.0f / 128.0f) << "fade 0x100000 >> 15";
    // One draw has already been made, so these seven bring it to eight. The fade begins at
    // 0x100000 and loses 0x20000 a draw, and 8 * 0x20000 = 0x100000, so the copies run out on the
    // eighth.
    for (int i = 0; i < 7; ++i) Shooter().DrawSpriteEffects();
    for (const SpriteEffect& e : Shooter().spriteEffects) EXPECT_FALSE(e.active);
}

TEST_F(ActorTest, ConfettiCostsSevenDrawsOfRandomAndNoneWhenThePoolIsFull) {
    StartAs(8);
    playkit::RandomDrawCounter draws;
    ASSERT_EQ(Shooter().SpawnEffectParticle(0, 0, 24, 1, 2000), 1);
    EXPECT_EQ(draws.Draws(), 7);
    // Starts at 1 because the spawn measured above already holds a slot. The refused spawn after
    // it must take no draw at all, or a full pool would shift the random sequence for whatever
    // draws next.
    for (int i = 1; i < kEffectPoolSize; ++i) Shooter().SpawnEffectParticle(0, 0, 24, 1, 2000);
    draws.Reset();
    EXPECT_EQ(Shooter().SpawnEffectParticle(0, 0, 24, 1, 2000), 0);
    EXPECT_EQ(draws.Draws(), 0);
}

TEST_F(ActorTest, ConfettiFallsToItsFloorAndEnds) {
    StartAs(8);
    ASSERT_EQ(Shooter().SpawnEffectParticle(100, 0, 48, 0, 640), 1);
    // The pool was empty, so the particle took slot 0. Its position stays readable after the state
    // has gone back to 0, which the checks below the loop rely on.
    const EffectParticle& p = Shooter().effectPool[0];
    int updates = 0;
    while (p.state != 0 && updates < 500) {
        Shooter().UpdateEffectPool374();
        ++updates;
    }
    EXPECT_EQ(p.state, 0);
    EXPECT_GE(p.y, 640);
    EXPECT_GT(p.x, 100) << "its speed carried it on";
    EXPECT_LT(updates, 120);
}

TEST_F(ActorTest, Character5sParticlesCostElevenDrawsEach) {
    StartAs(5);
    Shooter().SetAnimState(0, kActorGlad);
    playkit::RandomDrawCounter draws;
    // The first update in the state spawns at once, the next five spawn nothing, and the seventh
    // spawns again, so the draws go 11, 11, 22.
    Side(1);
    EXPECT_EQ(draws.Draws(), 11);
    Side(5);
    EXPECT_EQ(draws.Draws(), 11) << "one every 6 frames";
    Side(1);
    EXPECT_EQ(draws.Draws(), 22);
    int live = 0;
    for (int i = 0; i < kEffectPool128; ++i) live += Shooter().effectPool[i].state == 1;
    EXPECT_EQ(live, 2);
    // DrawSide spawns these particles but leaves drawing them to this call: two are live and the
    // log holds two orders, not four.
    Shooter().UpdateEffectPool128();
    EXPECT_EQ(OfSlot(kCharacterSlotBase + kPicSparkle).size(), 2u);
}

TEST_F(ActorTest, Character0FallsApartWhenItLosesAndThePiecesRiseAndFade) {
    StartAs(0);
    Shooter().SetAnimState(0, kActorLost);
    auto live = [&] {
        int n = 0;
        for (const EffectParticle& p : Shooter().effectPool) n += p.state != 0;
        return n;
    };
    // The lost state plays some frames before the one that starts the shatter, so the loop runs
    // until a piece is live. The limit makes a list that never gets there fail instead of hang.
    int updates = 0;
    while (live() == 0 && updates < 100) {
        Side(1);
        ++updates;
    }
    // The shatter takes the whole pool in one update, and that same update already draws the
    // pieces. Unlike character 5's particles, they are moved and drawn by DrawSide itself, so Side
    // alone brings them to their end.
    ASSERT_EQ(live(), kEffectPoolSize);
    const auto pieces = OfSlot(kCharacterSlotBase + kPicShatter);
    EXPECT_EQ(pieces.size(), static_cast<size_t>(kEffectPoolSize)) << "the pieces show the picture";
    events.Clear();
    int rising = 0;
    while (live() > 0 && rising < 200) {
        Side(1);
        ++rising;
    }
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(events.CountSound(47 + 6), 1) << "its seventh effect";
    EXPECT_LT(rising, 30 + 12 + 32 + 5);
}

TEST_F(ActorTest, ACharacterPartIsCutToItsRows) {
    StartAs(3, kGame2PBattle);
    const ActorFrame frame{0, 0, 96, 112, kPicIdle, 10, 0, 0, 0, 0, 0, 0};
    SpritePart part{};
    // Feet at 400 (1/16 px): the 112 rows span 153 .. 264 on the screen.
    DrawCharacterPartClipped(Shooter(1), frame, &part, -4224, 400, 0, 200, 480);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(part.top, 47);
    EXPECT_EQ(part.bottom, 112);
    EXPECT_EQ(Log()[0].command.cornerY[0], 200.0f);
    EXPECT_EQ((Log()[0].command.cornerX[0] + Log()[0].command.cornerX[1]) / 2, 584.0f);
    EXPECT_EQ(Log()[0].layer, kCharacterLayerBase);
    GrpResetOrder();
    // The clip now starts at 300, below the picture's last row 264, so no order is made.
    DrawCharacterPartClipped(Shooter(1), frame, &part, -4224, 400, 0, 300, 480);
    EXPECT_TRUE(Log().empty()) << "no row is left";
}

// Every character's lists: they start on a picture, their codes stay in their lists and states,
// and their pictures are in the character's list.
TEST_F(ActorTest, EveryCharactersFrameListsHold) {
    for (int c = 0; c < kCharacterCount; ++c) {
        SCOPED_TRACE("character " + std::to_string(c));
        const CharacterTable& t = CharacterTableOf(c);
        EXPECT_EQ(t.actor0Start, kActorIdle);
        EXPECT_EQ(t.actor1Start, kActorRest);
        // These states must have frames for every character. The others may be empty and are
        // passed over in the loop below.
        for (int s = kActorRest; s <= kActorIdleLong; ++s)
            EXPECT_GT(ActorStateOf(c, s).count, 0) << "state " << s;
        int introPictures = 0;
        for (int s = 0; s < kActorStateCount; ++s) {
            const ActorState st = ActorStateOf(c, s);
            if (st.count == 0) continue;
            SCOPED_TRACE("state " + std::to_string(s));
            EXPECT_GT(st.frames[0].duration, 0);
            EXPECT_GE(st.frames[0].slot, 0);
            for (int i = 0; i < st.count; ++i) {
                const ActorFrame& f = st.frames[i];
                // The duration field doubles as the control code, so it has to be tested for a
                // code before it is read as a time. A force must lead to another state that has
                // frames, and can't be the first entry, so a state shows a picture before it hands
                // over.
                if (IsForceCode(f.duration)) {
                    const int target = ControlTarget(f.duration);
                    EXPECT_GT(ActorStateOf(c, target).count, 0) << "forces a state it has";
                    EXPECT_NE(target, s);
                    EXPECT_FALSE(s == kActorIdleLong && target == kActorIdle)
                        << "a set of idle would not take";
                    EXPECT_GT(i, 0);
                } else if (IsJumpCode(f.duration)) {
                    const int target = ControlTarget(f.duration);
                    // An assertion, because the target indexes the list on the next line. The
                    // entry it lands on must be a picture, so a jump can't lead straight to
                    // another code.
                    ASSERT_LT(target, st.count);
                    EXPECT_GT(st.frames[target].duration, 0);
                } else {
                    EXPECT_GT(f.duration, 0);
                }
                // An entry with a negative slot shows no picture, so its rectangle isn't checked.
                // The rectangles are stored unmirrored, left before right, since the swap for
                // player 2 happens when drawing.
                if (f.slot >= 0) {
                    EXPECT_NE(CharacterPictureName(c, f.slot), nullptr) << "picture " << f.slot;
                    EXPECT_LT(f.left, f.right);
                    EXPECT_LT(f.top, f.bottom);
                }
                if (f.starts == kFrameStartsShatter) {
                    EXPECT_TRUE(c != 5 && c != 8) << "their pools hold particles";
                    EXPECT_EQ(f.right - f.left, kShatterWidth);
                    EXPECT_EQ(f.bottom - f.top, kShatterHeight);
                }
                if (s == kActorIntroState && f.slot >= 0) ++introPictures;
            }
        }
        EXPECT_EQ(introPictures, 8);
    }
}

}  // namespace
