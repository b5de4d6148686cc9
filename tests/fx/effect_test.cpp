/*
 * Checks the field effects that run as tasks in the global task list. A spawn with a valid id adds
 * a task and returns its effect record; each Update empties the draw queue and runs the tasks
 * once, after which the tests read the queue by texture slot, or the record itself. The first
 * update is the effect's frame 0, so after n updates the queue shows frame n - 1. An effect's task
 * goes away at the end of its life, and the spawned pointer must not be used after that. The last
 * two tests check the angle and direction helpers alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "FxKit.h"
#include "play/PlayKit.h"
#include "src/play/CGameFieldEvents.h"
#include "src/play/CPlayerField.h"
#include "src/play/FieldEffect.h"

namespace {

using fxkit::SourceOf;

struct EffectTest : fxkit::DrawQueueTest {
    static int LiveEffects() {
        int n = 0;
        for (CKezTaskNode* node = g_gameTaskList.First(); node; node = g_gameTaskList.Next(node))
            if (node->proc == FieldEffectTask) ++n;
        return n;
    }
    // Updates until the effect's task is gone (at most `limit`); the number of updates it ran.
    static int RunOut(int limit = 1000) {
        // The update that removes the task is counted too, so a last frame of 97 gives 98. The
        // limit ends the loop for an effect that does not finish.
        int updates = 0;
        while (LiveEffects() > 0 && updates < limit) {
            Update();
            ++updates;
        }
        return updates;
    }
    static std::vector<DrawOrder> OnSlot(int slot) {
        return LogWhere([slot](const DrawOrder& e) { return e.slot == slot; });
    }
};

// Updates an effect runs, its last frame + 1; 0: the id starts nothing.
int ExpectedUpdates(int id) {
    // The order matters, because each range relies on the earlier ones having returned: id <= 22
    // means 15 to 22, and id <= 49 means 47 to 49.
    if (id <= 0 || (id >= 9 && id <= 14) || id >= kFieldEffectCount) return 0;
    if (id <= 8 || (id >= 56 && id <= 63)) return 98;
    if (id <= 22 || id == 64) return 82;
    if (id <= 28) return 52;
    if (id <= 36) return 18;
    if (id <= 44) return 62;
    if (id == 45 || id == 65) return 19;
    if (id == 46) return 35;
    if (id <= 49) return 91;
    if (id == 50) return 50;
    if (id == 51 || id == 54) return 11;
    if (id == 52) return 24;
    if (id == 53) return 46;
    return 2;  // 55 with no owner: its start keeps it for one update
}

TEST_F(EffectTest, EveryIdRunsItsLifetimeOrStartsNothing) {
    // Runs to both -1 and kFieldEffectCount, the ids just outside the range. A refused id returns
    // null and must leave no task behind.
    for (int id = -1; id <= kFieldEffectCount; ++id) {
        SCOPED_TRACE("id " + std::to_string(id));
        FieldEffect* effect = SpawnFieldEffect(id, 10, -20);
        if (ExpectedUpdates(id) == 0) {
            EXPECT_EQ(effect, nullptr);
            EXPECT_EQ(g_gameTaskList.Count(), 0u);
            continue;
        }
        ASSERT_NE(effect, nullptr);
        const CKezTaskNode* node = g_gameTaskList.First();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->priority, static_cast<uint32_t>(kFieldEffectPriority));
        EXPECT_EQ(node->group, kFieldEffectGroup);
        EXPECT_EQ(effect->id, id);
        EXPECT_EQ(effect->t, 0);
        EXPECT_EQ(effect->layer, kFieldEffectLayer);
        EXPECT_EQ(RunOut(), ExpectedUpdates(id));
        EXPECT_EQ(g_gameTaskList.Count(), 0u);
        EXPECT_EQ(g_grpRenderState.blend, GRP_BLEND_NORMAL);
    }
}

TEST_F(EffectTest, EveryDrawOfAnEffectIsOnItsLayer) {
    for (int id = 1; id < kFieldEffectCount; ++id) SpawnFieldEffect(id, 0, 0);
    std::set<int> layers;
    // A hundred updates outlast the longest life of 98. Comparing the whole set also fails when
    // nothing was drawn.
    for (int frame = 0; frame < 100; ++frame) {
        Update();
        for (const DrawOrder& e : Log()) layers.insert(e.layer);
    }
    EXPECT_EQ(layers, std::set<int>{kFieldEffectLayer});
}

// Random draws are part of a demo's replay: the count of each effect is fixed.
TEST_F(EffectTest, RandomDrawsPerEffect) {
    const struct {
        int id;
        int atSpawn;
        int perUpdate;  // -1: varies, checked below
    } kCases[] = {
        {8, 10, 0}, {1, 10, 0}, {60, 10, 0}, {15, 2, 0}, {64, 2, 0},   {23, 0, 0}, {28, 0, 0},
        {29, 0, 0}, {45, 0, 0}, {46, 0, 0},  {47, 3, 3}, {49, 3, 3},   {50, 1, 0}, {51, 0, 0},
        {52, 0, 0}, {53, 0, 0}, {54, 0, 0},  {55, 0, 0}, {37, 10, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        g_gameTaskList.DeleteAll();
        playkit::RandomDrawCounter counter;
        SpawnFieldEffect(c.id, 0, 0);
        EXPECT_EQ(counter.Draws(), c.atSpawn);
        if (c.perUpdate < 0) continue;
        // Twenty updates run past the end of the shorter effects, such as id 51 with 11, which
        // must go on taking no draws. Ids 47 and 49 live for 91 updates, so all twenty show their
        // three draws.
        for (int frame = 0; frame < 20; ++frame) {
            counter.Reset();
            Update();
            EXPECT_EQ(counter.Draws(), c.perUpdate) << "frame " << frame;
        }
    }
}

TEST_F(EffectTest, PopShardsDrawForTheirTwinklesAndFourShardsAFrame) {
    SpawnFieldEffect(40, 0, 0);
    // Created after the spawn, which takes draws of its own, so draws[0] belongs to the first
    // update alone.
    playkit::RandomDrawCounter counter;
    int draws[62] = {};
    for (int t = 0; t < 62; ++t) {
        counter.Reset();
        Update();
        draws[t] = counter.Draws();
    }
    // No twinkle starts between frames 10 and 24: the shards' four choices alone.
    for (int t = 10; t <= 24; ++t) EXPECT_EQ(draws[t], 4) << t;
    for (int t = 25; t < 50; ++t) EXPECT_GE(draws[t], 4) << t;
    for (int t = 50; t < 62; ++t) EXPECT_EQ(draws[t], 0) << t;
    int twinkleSearches = 0;
    for (int t = 0; t < 10; ++t) twinkleSearches += draws[t];
    EXPECT_GT(twinkleSearches, 0);
}

TEST_F(EffectTest, GiantBurstOfColourZeroDarkensAndTheOthersAdd) {
    // Id 8 is the burst of colour 0. The blend is checked on all draws of the frame, not just on
    // the four quarters in slot 6, which are there for frames 0 to 11.
    for (int id : {8, 1, 5}) {
        g_gameTaskList.DeleteAll();
        SpawnFieldEffect(id, 0, 0);
        for (int t = 0; t < 12; ++t) {
            Update();
            const auto quarters = OnSlot(6);
            ASSERT_EQ(quarters.size(), 4u) << "id " << id << " frame " << t;
            for (const DrawOrder& e : Log())
                EXPECT_EQ(e.blend, id == 8 ? GRP_BLEND_DARKEN : GRP_BLEND_ADD)
                    << "id " << id << " frame " << t;
            EXPECT_EQ(g_grpRenderState.blend, GRP_BLEND_NORMAL);
        }
        Update();  // t = 12: nothing
        EXPECT_TRUE(Log().empty());
    }
}

TEST_F(EffectTest, GiantBurstRaysAndShardRing) {
    SpawnFieldEffect(2, 0, 0);  // colour 1: giant picture in slot 53
    const int kRays[12] = {0, 3, 5, 7, 10, 10, 10, 10, 10, 10, 6, 2};
    for (int t = 0; t < 12; ++t) {
        Update();
        const auto rays = OnSlot(7);
        ASSERT_EQ(static_cast<int>(rays.size()), kRays[t]) << t;
        for (const DrawOrder& ray : rays) {
            // Turned about its left end, which stays on the point.
            EXPECT_EQ(ray.command.offsetX, -64.0f);
            EXPECT_EQ(ray.command.x, 320.0f);
            EXPECT_EQ(ray.command.y, 240.0f);
        }
    }
    // Frames 12 and 13 pass without a check, so that t in the next loop is again the effect's own
    // frame.
    Update();
    Update();
    for (int t = 14; t < 98; ++t) {
        Update();
        // Four more shards every second frame: 4 at frame 14, 8 at frame 16 and the limit of 40
        // from frame 32 on. Each shard in slot 53 has a flash in slot 49, so both counts agree.
        const int count = std::min(((t - 14) / 2) * 4 + 4, 40);
        EXPECT_EQ(static_cast<int>(OnSlot(53).size()), count) << t;
        const auto flashes = OnSlot(49);
        ASSERT_EQ(static_cast<int>(flashes.size()), count) << t;
        for (const DrawOrder& e : flashes) EXPECT_EQ(e.blend, GRP_BLEND_ADD);
        for (const DrawOrder& e : OnSlot(53)) EXPECT_EQ(e.blend, GRP_BLEND_NORMAL);
    }
}

TEST_F(EffectTest, UnusedBurstIdsHoldATaskAndDrawNothing) {
    for (int id = 56; id <= 63; ++id) SpawnFieldEffect(id, 0, 0);
    for (int t = 0; t < 98; ++t) {
        Update();
        EXPECT_TRUE(Log().empty()) << t;
    }
    EXPECT_EQ(LiveEffects(), 0);
}

// The digits of a drop's score, lowest first, from the draws of one update.
std::string ScoreDigits(const std::vector<DrawOrder>& draws) {
    std::string digits;
    for (const DrawOrder& e : draws) {
        // Digit cells are 16 wide and 24 high, five to a row: a source at left 48, top 24 is 3 + 5
        // = 8. The draws arrive lowest digit first, so each goes in front and the string reads as
        // on the screen.
        const int d = e.command.source[0] / 16 + 5 * (e.command.source[1] / 24);
        digits.insert(digits.begin(), static_cast<char>('0' + d));
    }
    return digits;
}

TEST_F(EffectTest, DropScoreShowsTenTimesTwoToTheNCappedAt23) {
    // For id 28, n is passed in place of the y argument. With n = 10 the score is 10 * 1024 =
    // 10240, from 23 on it stays at 10 * 8388608, and a negative n counts as 0.
    const struct {
        int n;
        const char* shown;
    } kCases[] = {{1, "20"},        {0, "10"},        {-3, "10"},      {10, "10240"},
                  {23, "83886080"}, {24, "83886080"}, {40, "83886080"}};
    for (const auto& c : kCases) {
        g_gameTaskList.DeleteAll();
        SpawnFieldEffect(28, 16 * 100, c.n);
        Update();
        EXPECT_EQ(ScoreDigits(OnSlot(9)), c.shown) << "n " << c.n;
    }
}

TEST_F(EffectTest, DropScoreDigitsRiseFromTheLeftFourFramesApart) {
    SpawnFieldEffect(28, 16 * 100, 6);      // 640
    std::vector<std::vector<int>> heights;  // per frame, per digit (lowest first), screen y
    for (int t = 0; t < 52; ++t) {
        Update();
        std::vector<int> ys;
        for (const DrawOrder& e : OnSlot(9)) ys.push_back(static_cast<int>(e.command.y));
        heights.push_back(ys);
    }
    ASSERT_EQ(heights[0].size(), 3u);
    // Digit i (lowest first) starts rising at t = 4 (count - 1 - i); its draw a frame later
    // shows the first step.
    for (int i = 0; i < 3; ++i) {
        // The highest digit, i = 2, starts at once and the lowest at frame 8: that one stands at
        // 400 in frame 8, at 385 in frame 9 and at 280 in frame 24.
        const int start = 4 * (2 - i);
        EXPECT_EQ(heights[start][i], 400) << i;
        EXPECT_EQ(heights[start + 1][i], 400 - 15) << i;
        EXPECT_EQ(heights[start + 16][i], 400 - 120) << i;
        EXPECT_EQ(heights[51][i], 400 - 120) << i;
    }
    // Left to right on the screen: the leftmost is the highest digit.
    EXPECT_LT(OnSlot(9)[2].command.x, OnSlot(9)[0].command.x);
}

TEST_F(EffectTest, BoundRippleFollowsItsFieldsRowPushes) {
    // The ripple keeps the field's address, so the field must outlive the updates. Each pushed row
    // moves it by 27: one row takes y from 100 to 127, and three rows at once add 81, which makes
    // 208.
    CPlayerField field;
    field.rowsPushed = 5;
    FieldEffect* ripple = SpawnFieldEffectForPlayer(45, 40, 100, &field);
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(ripple->bound.field, &field);
    Update();
    EXPECT_EQ(ripple->y, 100);
    field.rowsPushed = 6;
    Update();
    EXPECT_EQ(ripple->y, 127);
    field.rowsPushed = 9;  // three rows between two updates
    Update();
    EXPECT_EQ(ripple->y, 208);
    // Nothing is pushed before this update, so y stays. It is needed because an update draws
    // before it moves, and only now does the queue show 208.
    Update();
    EXPECT_EQ(ripple->y, 208);
    // The draw of the update that saw the push was still at the old place.
    const auto draws = OnSlot(20);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].command.y, 240.0f + 208.0f);
}

TEST_F(EffectTest, UnboundSpawnOfABoundIdFollowsPlayerOnesField) {
    // Set before the spawn, because the effect moves by the change since then: from 2 to 3 is one
    // row, 27.
    g_playerField[0].rowsPushed = 2;
    FieldEffect* mark = SpawnFieldEffect(46, 0, 0);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->bound.field, &g_playerField[0]);
    g_playerField[0].rowsPushed = 3;
    Update();
    EXPECT_EQ(mark->y, 27);
}

TEST_F(EffectTest, BindingAnUnboundFamilyLeavesItsDataAlone) {
    CPlayerField field;
    field.rowsPushed = 7;
    SeedRandom(99);
    FieldEffect* reference = SpawnFieldEffect(15, 0, 0);
    // The same seed gives both sparks the same speeds, unless the binding writes into this
    // family's data.
    const FieldEffectSpark expected = reference->spark;
    SeedRandom(99);
    FieldEffect* spark = SpawnFieldEffectForPlayer(15, 0, 0, &field);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->spark.speedX, expected.speedX);
    EXPECT_EQ(spark->spark.speedY, expected.speedY);
}

TEST_F(EffectTest, RippleTurnsAndStepsThroughItsCells) {
    SpawnFieldEffect(65, 0, 0);
    // No turn up to frame 7, then 5 degrees a frame up to 30 at frame 13, then 34 a frame up to
    // 200.
    const int kDegrees[19] = {0, 0, 0, 0, 0, 0, 0, 0, 5, 10, 15, 20, 25, 30, 64, 98, 132, 166, 200};
    for (int t = 0; t < 19; ++t) {
        Update();
        const auto draws = OnSlot(20);
        ASSERT_EQ(draws.size(), 1u);
        // A cell lasts two frames and the last one stays: frame 9 shows cell 4, at (40, 40), and
        // frame 14 onward cell 7.
        const int cell = std::min(t / 2, 7);
        EXPECT_EQ(SourceOf(draws[0]),
                  (KezRect{40 * (cell % 3), 40 * (cell / 3), 40 * (cell % 3) + 40, 40 * (cell / 3) + 40}))
            << t;
        EXPECT_NEAR(draws[0].command.angle, kDegrees[t] * std::numbers::pi / 180.0, 1e-5) << t;
        EXPECT_EQ(draws[0].blend, GRP_BLEND_ADD);
    }
}

TEST_F(EffectTest, PopRingAndShardsUseThePictureOfTheirColour) {
    for (int colour = 0; colour < 8; ++colour) {
        g_gameTaskList.DeleteAll();
        // The ring is spawned first and drawn first, so own[0] is its frame and the rest are
        // shards.
        SpawnFieldEffect(PopEffectIdTable[colour][0], 0, 0);
        SpawnFieldEffect(PopEffectIdTable[colour][1], 0, 0);
        for (int t = 0; t < 12; ++t) Update();
        // t = 11: the ring's frame at column 0, row 1, and shard pieces from the same picture.
        const auto own = OnSlot(10 + colour);
        ASSERT_GE(own.size(), 2u) << colour;
        EXPECT_EQ(SourceOf(own[0]), (KezRect{0, 64, 57, 121})) << colour;
        for (size_t i = 1; i < own.size(); ++i) EXPECT_EQ(own[i].blend, GRP_BLEND_ADD);
    }
}

TEST_F(EffectTest, SparksSpinOncePerSixteenFramesFromTheirColoursCell) {
    SpawnFieldEffect(22, 0, 0);  // colour 7: column 3, row 1
    SpawnFieldEffect(64, 0, 0);
    // Five updates show frame 4. Each frame adds 1 << 16, and 1 << 19 is half a turn, so the spark
    // has made 4 / 16 of a turn, a quarter.
    for (int t = 0; t < 5; ++t) Update();
    const auto sparks = OnSlot(8);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(SourceOf(sparks[0]), (KezRect{96, 32, 128, 64}));
    EXPECT_NEAR(sparks[0].command.angle, 4 * (1 << 16) * std::numbers::pi / (1 << 19), 1e-5);
    const auto pierce = OnSlot(80);
    ASSERT_EQ(pierce.size(), 1u);
    EXPECT_EQ(SourceOf(pierce[0]), (KezRect{64, 64, 104, 80}));
}

TEST_F(EffectTest, PoppedBubblePointsReadDigitTimesTenAndRise) {
    SpawnFieldEffect(25, 20, 0);  // chain step 2: "30"
    Update();
    // The lower digit comes first, on the right: the 0 from the cell at the left edge, then the 3
    // from the cell at 39, three steps of 13.
    const auto first = OnSlot(9);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(SourceOf(first[0]), (KezRect{0, 48, 12, 64}));
    EXPECT_EQ(first[0].command.x, 320.0f + 20.0f + 7.0f);
    EXPECT_EQ(SourceOf(first[1]), (KezRect{39, 48, 52, 64}));
    EXPECT_EQ(first[1].command.x, 320.0f + 20.0f - 7.0f);
    Update();
    EXPECT_EQ(OnSlot(9)[0].command.y, 240.0f - 3.0f);
    for (int t = 2; t < 52; ++t) Update();
    // Faded out by its last frame.
    EXPECT_EQ(OnSlot(9)[0].command.alpha, 0.0f);
}

TEST_F(EffectTest, SixtyFifthBeamSharesTheOldestTrail) {
    std::vector<FieldEffect*> beams;
    beams.reserve(65);
    // No update runs between the spawns, so all 65 records can still be read. The 64 trails are
    // handed out in turn, which brings the last beam back to the first one's.
    for (int i = 0; i < 65; ++i) beams.push_back(SpawnLineEffect(0, 0, 40, 40));
    std::set<int> trails;
    for (int i = 0; i < 64; ++i) trails.insert(beams[static_cast<size_t>(i)]->beam.trail);
    EXPECT_EQ(trails.size(), 64u);
    EXPECT_EQ(beams[64]->beam.trail, beams[0]->beam.trail);
}

TEST_F(EffectTest, LineEffectStepsReachTheTargetIn20Frames) {
    FieldEffect* beam = SpawnLineEffect(-30, 50, 70, -150);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->id, 50);
    // Steps and travel count sixteenths of a pixel: 100 * 16 / 20 = 80 a frame in x. The 29
    // updates below contain 20 moves, in frames 9 to 28, and 20 * 80 = 1600 is the whole distance.
    EXPECT_EQ(beam->beam.stepX, 100 * 16 / 20);
    EXPECT_EQ(beam->beam.stepY, -200 * 16 / 20);
    for (int t = 0; t <= 28; ++t) Update();
    // The head moves from frame 9 on; at t = 29 it stands on the target.
    EXPECT_EQ(beam->beam.travelX, 100 * 16);
    EXPECT_EQ(beam->beam.travelY, -200 * 16);
    EXPECT_EQ(RunOut(), 50 - 29);
}

// The weave of head 1 across the beam, t = 9 .. 30: the head's x less its straight path.
std::vector<int> BeamWeave(int targetY) {
    // Both ends have x 0, so headX is the weave alone. Multiplying by signA takes out the sign
    // given to the beam, which makes two beams comparable.
    FieldEffect* beam = SpawnLineEffect(0, 0, 0, targetY);
    std::vector<int> weave;
    for (int t = 0; t <= 30; ++t) {
        g_gameTaskList.Execute(0);
        if (t >= 9) weave.push_back(beam->beam.headX[0] * beam->beam.signA);
    }
    return weave;
}

TEST_F(EffectTest, NearBeamWeavesAWholeSineAndAFarOneASingleArc) {
    // The lengths 40 and 200 lie on either side of the change between the two shapes. The first
    // beam's task still runs during the second measurement, but its values are already copied.
    const std::vector<int> near = BeamWeave(40);
    const std::vector<int> far = BeamWeave(200);
    auto positives = [](const std::vector<int>& v) {
        return std::count_if(v.begin(), v.end(), [](int w) { return w > 0; });
    };
    auto negatives = [](const std::vector<int>& v) {
        return std::count_if(v.begin(), v.end(), [](int w) { return w < 0; });
    };
    EXPECT_GT(positives(near), 0);
    EXPECT_GT(negatives(near), 0);
    EXPECT_GT(positives(far), 0);
    EXPECT_EQ(negatives(far), 0);
}

TEST_F(EffectTest, BeamRibbonDrawsOnceTheHeadHasHistory) {
    SpawnLineEffect(0, 0, 150, 100);
    int mostQuads = 0;
    for (int t = 0; t < 50; ++t) {
        Update();
        const int quads = static_cast<int>(OnSlot(32).size());
        // The ribbon may be missing only near the start and the end; in between, the most quads
        // seen in one frame must be exactly kBeamTrailPoints.
        if (t <= 14 || t >= 47) {
            EXPECT_EQ(quads, 0) << t;
        }
        mostQuads = std::max(mostQuads, quads);
        for (const DrawOrder& e : Log()) EXPECT_EQ(e.blend, GRP_BLEND_ADD);
    }
    EXPECT_EQ(mostQuads, kBeamTrailPoints);
}

TEST_F(EffectTest, ScatterLivesWhileItsOwnerKeepsItAlive) {
    FieldEffect* glows = SpawnFieldEffect(55, 0, 0);
    ASSERT_NE(glows, nullptr);
    for (int t = 0; t < 100; ++t) {
        Update();
        ASSERT_EQ(LiveEffects(), 1) << t;
        EXPECT_EQ(OnSlot(23).size(), 3u);
        // The flag lasts for one update and has to be set again after each. The one set in the
        // loop's last turn carries the first update below; the second finds none and removes the
        // task, so glows must not be used after it.
        glows->glows.keepAlive = 1;
    }
    Update();
    EXPECT_EQ(LiveEffects(), 1);
    Update();
    EXPECT_EQ(LiveEffects(), 0);
}

TEST_F(EffectTest, GameEventsStartTheEffects) {
    CPlayerField field;
    g_gameFieldEvents.SpawnFieldEffect(29, 1, 2);
    g_gameFieldEvents.SpawnFieldEffectForPlayer(65, 3, 4, &field);
    g_gameFieldEvents.SpawnLineEffect(0, 0, 20, 0);
    std::vector<int> ids;
    // The cast to FieldEffect holds because set-up emptied the list and only effects were spawned
    // since. They come back in the order of their spawns.
    for (CKezTaskNode* node = g_gameTaskList.First(); node; node = g_gameTaskList.Next(node))
        ids.push_back(static_cast<FieldEffect*>(node->Work())->id);
    EXPECT_EQ(ids, (std::vector<int>{29, 65, 50}));
    EXPECT_EQ(static_cast<FieldEffect*>(g_gameTaskList.Next(g_gameTaskList.First())->Work())->bound.field,
              &field);
}

TEST(EffectGeometry, AngleBetweenPointsMeasuresClockwiseFromUp) {
    // 1 << 20 is a whole turn. Results run from minus a quarter turn to below three quarters: left
    // is -(1 << 18), but lower left is 5 << 17, or 225 degrees. Equal points give the same angle
    // as left. In the last check an integer 1 / 3 would be 0 and lose the angle.
    const struct {
        int dx, dy, angle;
    } kCases[] = {
        {0, -10, 0},        {10, 0, 1 << 18},  {0, 10, 1 << 19},   {-10, 0, -(1 << 18)},   {0, 0, -(1 << 18)},
        {10, -10, 1 << 17}, {10, 10, 3 << 17}, {-10, 10, 5 << 17}, {-10, -10, -(1 << 17)},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(AngleBetweenPoints(100 + c.dx, 50 + c.dy, 100, 50), c.angle) << c.dx << ", " << c.dy;
    // Not a whole division: dx / dy is taken in floating point.
    EXPECT_EQ(AngleBetweenPoints(1, -3, 0, 0),
              static_cast<int>(std::atan(1.0 / 3.0) * 524288.0 / std::numbers::pi));
}

TEST(EffectGeometry, DirectionTableIsNineDegreeStepsOfTheUnitCircle) {
    // X is the sine and Y the cosine, so step 0 points along positive y and step 10 along positive
    // x. 4096 stands for length 1 and fractions are cut: step 1 has x 640, from 640.75.
    for (int k = 0; k < 40; ++k) {
        const double radians = 9.0 * k * std::numbers::pi / 180.0;
        EXPECT_EQ(EffectDirX(k), static_cast<int>(4096.0 * std::sin(radians))) << k;
        EXPECT_EQ(EffectDirY(k), static_cast<int>(4096.0 * std::cos(radians))) << k;
    }
    EXPECT_EQ(EffectDirY(0), 4096);
    EXPECT_EQ(EffectDirX(10), 4096);
    EXPECT_EQ(EffectDirY(20), -4096);
    EXPECT_EQ(EffectDirX(30), -4096);
}

}  // namespace
