/*
 * Exercises the draw-order buffer: commands are queued on layers, then read back either layer by
 * layer or through a flat log, and capacity and the skip flag are watched as the buffer fills. The
 * fixture starts each test from a start-sized buffer, default render state and a cleared skip
 * flag, because these are process-wide and would otherwise leak between tests. The helpers know a
 * command by its x alone. A replaced nothrow array new lets a test make growth fail on demand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "kezlib/KezReport.h"
#include "src/base/GrpSystem.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace {
// Read by the replaced operator new[] below; TearDown clears it, so a test that stops early cannot
// starve the next one.
bool g_failBufferAllocation = false;
}

// Lets a test refuse the order buffer: no other nothrow array here comes near its size.
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (g_failBufferAllocation && n >= sizeof(DrawOrder) * GRP_ORDER_GROWTH) return nullptr;
    try {
        // Forwarding to the throwing form keeps the memory compatible with the ordinary array
        // delete; the catch is needed because an exception leaving a noexcept function would end
        // the program.
        return ::operator new[](n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

struct OrderTest : ::testing::Test {
    void SetUp() override {
        // Allocating afresh also brings the capacity back to the start value after a test that has
        // grown it.
        ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
        g_grpRenderState = GrpRenderState{};
        g_grpDrawSkip = 0;
    }
    void TearDown() override {
        g_failBufferAllocation = false;
        g_kezReportFlags = 0;
    }

    // A command told apart by its x.
    static int Queue(float x, int layer) {
        KezSpriteCmd cmd;
        cmd.x = x;
        return GrpQueueOrder(cmd, 0, layer);
    }
    // Follows each layer's linked list from its head, lowest layer first, so the result is sorted
    // by layer and then by link order.
    static std::vector<float> DrawingOrder() {
        std::vector<float> xs;
        for (int layer = 0; layer < GRP_LAYER_COUNT; ++layer)
            for (const DrawOrder* e = GrpLayerHead(layer); e; e = e->next) xs.push_back(e->command.x);
        return xs;
    }
    // The log ignores layers and gives entries in the order they were queued.
    static std::vector<float> LogXs() {
        std::vector<float> xs;
        for (const DrawOrder& e : GrpDrawLog()) xs.push_back(e.command.x);
        return xs;
    }
};

TEST_F(OrderTest, LayersDrawFromZeroUpAndEntriesInQueueOrder) {
    Queue(1, 5);
    Queue(2, 2);
    Queue(3, 5);
    Queue(4, 556);
    Queue(5, 0);
    // Layer 0 gives 5, layer 2 gives 2, layer 5 gives 1 and then 3, and layer 556 gives 4.
    EXPECT_EQ(DrawingOrder(), (std::vector<float>{5, 2, 1, 3, 4}));
    EXPECT_EQ(LogXs(), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(GrpDrawLog()[0].layer, 5);

    GrpResetOrder();
    EXPECT_TRUE(GrpDrawLog().empty());
    EXPECT_TRUE(DrawingOrder().empty());
}

// Valid layers run from 0 to GRP_LAYER_COUNT - 1, so the count itself is already outside. A
// refused command returns 0 and leaves no trace in the log.
TEST_F(OrderTest, LayersOutsideTheRangeAreRefused) {
    EXPECT_EQ(Queue(1, -1), 0);
    EXPECT_EQ(Queue(2, GRP_LAYER_COUNT), 0);
    EXPECT_EQ(GrpLayerHead(-1), nullptr);
    EXPECT_EQ(GrpLayerHead(GRP_LAYER_COUNT), nullptr);
    EXPECT_TRUE(GrpDrawLog().empty());
}

TEST_F(OrderTest, EveryEntryCopiesTheRenderStateOfItsTime) {
    g_grpRenderState.filter = GRP_FILTER_LINEAR;
    g_grpRenderState.blend = GRP_BLEND_ADD;
    g_grpRenderState.depth = GRP_DEPTH_EQUAL;
    g_grpRenderState.colorSource = GRP_COLOR_VERTEX;
    Queue(1, 3);
    // Resetting the global after the first command proves the copy: an entry that only referred to
    // it would now show the defaults.
    g_grpRenderState = GrpRenderState{};
    g_grpRenderState.blend = 7;  // not a blend mode; carried as it is for the flush to skip
    Queue(2, 3);
    auto log = GrpDrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].filter, GRP_FILTER_LINEAR);
    EXPECT_EQ(log[0].blend, GRP_BLEND_ADD);
    EXPECT_EQ(log[0].depth, GRP_DEPTH_EQUAL);
    EXPECT_EQ(log[0].colorSource, GRP_COLOR_VERTEX);
    EXPECT_EQ(log[1].filter, GRP_FILTER_POINT);
    EXPECT_EQ(log[1].blend, 7);
    EXPECT_EQ(log[1].depth, GRP_DEPTH_OFF);
    EXPECT_EQ(log[1].colorSource, GRP_COLOR_TEXTURE);
}

TEST_F(OrderTest, FullBufferGrowsByAThousandDroppingThisUpdatesEntries) {
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(Queue(static_cast<float>(i), i % 7), 1);
    EXPECT_EQ(g_grpDrawSkip, 0);
    // Entries 0 to 1499 fill the start capacity exactly; this one overflows it. The earlier
    // entries are lost with the old buffer, so the skip flag keeps a partial frame off the screen.
    ASSERT_EQ(Queue(1500, 9), 1);
    EXPECT_EQ(GrpOrderCapacity(), 2500);
    EXPECT_EQ(g_grpDrawSkip, 1) << "the frame is not drawn";
    EXPECT_EQ(LogXs(), (std::vector<float>{1500})) << "the 1501st entry is entry 0 of the new buffer";
    EXPECT_EQ(DrawingOrder(), (std::vector<float>{1500}));

    // The next update draws normally with the larger buffer.
    GrpResetOrder();
    g_grpDrawSkip = 0;
    // Exactly 2500 entries must fit without growth, which comes only with the entry past the
    // capacity.
    for (int i = 0; i < 2500; ++i) ASSERT_EQ(Queue(static_cast<float>(i), 1), 1);
    EXPECT_EQ(GrpOrderCapacity(), 2500);
    EXPECT_EQ(g_grpDrawSkip, 0);
    EXPECT_EQ(GrpDrawLog().size(), 2500u);
}

TEST_F(OrderTest, ThreeThousandEntriesAnUpdateFitOnceTheBufferHasGrown) {
    auto update = [] {
        GrpResetOrder();
        g_grpDrawSkip = 0;
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(Queue(static_cast<float>(i), i % GRP_LAYER_COUNT), 1);
    };
    update();  // grows at entry 1501 to 2500
    EXPECT_EQ(GrpOrderCapacity(), 2500);
    // The entry with i = 1500 starts the new buffer, and 1500 to 2999 make 1500 entries.
    EXPECT_EQ(GrpDrawLog().size(), 1500u);
    EXPECT_EQ(g_grpDrawSkip, 1);
    update();  // grows at entry 2501 to 3500
    EXPECT_EQ(GrpOrderCapacity(), 3500);
    EXPECT_EQ(g_grpDrawSkip, 1);
    update();
    EXPECT_EQ(g_grpDrawSkip, 0);
    ASSERT_EQ(GrpDrawLog().size(), 3000u);
    std::vector<float> xs = LogXs();
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(xs[static_cast<size_t>(i)], static_cast<float>(i));
    EXPECT_EQ(DrawingOrder().size(), 3000u);
}

TEST_F(OrderTest, FailedGrowthKeepsWhatWasQueuedAndReportsOnce) {
    testkit::TempDir dir;
    g_kezReportFlags = KEZ_REPORT_FILE;
    ASSERT_EQ(KezReportInit(), 1);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(Queue(static_cast<float>(i), 4), 1);
    g_failBufferAllocation = true;
    // With memory refused, the old buffer stays in use: the command is turned away with 0, and
    // neither the capacity nor the skip flag changes.
    EXPECT_EQ(Queue(1500, 4), 0);
    EXPECT_EQ(Queue(1501, 4), 0);
    EXPECT_EQ(GrpOrderCapacity(), 1500);
    EXPECT_EQ(g_grpDrawSkip, 0) << "what fitted can still be drawn";
    EXPECT_EQ(GrpDrawLog().size(), 1500u);
    EXPECT_EQ(DrawingOrder().size(), 1500u);

    // Later updates that overflow again try again, but the failure is not reported again.
    GrpResetOrder();
    for (int i = 0; i < 1501; ++i) Queue(static_cast<float>(i), 4);
    EXPECT_EQ(GrpDrawLog().size(), 1500u);
    std::string report = testkit::ReadFileText("Report.txt");
    const std::string line = "[GrpSystem(116)]:描画オーダーバッファ再確保エラー";
    ASSERT_NE(report.find(line), std::string::npos);
    // The first and the last occurrence coincide only if the line was written once, although three
    // growths have failed by now.
    EXPECT_EQ(report.find(line), report.rfind(line));

    // Once memory is there, the growth goes through as usual.
    g_failBufferAllocation = false;
    GrpResetOrder();
    for (int i = 0; i < 1501; ++i) Queue(static_cast<float>(i), 4);
    EXPECT_EQ(GrpOrderCapacity(), 2500);
    EXPECT_EQ(LogXs(), (std::vector<float>{1500}));
}

TEST_F(OrderTest, AFreedBufferIsMadeAgainAtItsCapacity) {
    ASSERT_EQ(GrpAllocOrderBuffer(2000), 1);
    GrpFreeOrderBuffer();
    EXPECT_TRUE(GrpDrawLog().empty());
    g_grpDrawSkip = 0;
    EXPECT_EQ(Queue(1, 3), 1);
    // Freeing drops the buffer but keeps its capacity as a number, so the next queued command
    // allocates 2000 entries again.
    EXPECT_EQ(GrpOrderCapacity(), 2000);
    EXPECT_EQ(LogXs(), (std::vector<float>{1}));
}

// Zero and negative counts must be turned down before the current buffer is touched; the entry
// queued first has to survive both calls.
TEST_F(OrderTest, AllocationOfNothingIsRefusedAndChangesNothing) {
    Queue(1, 3);
    EXPECT_EQ(GrpAllocOrderBuffer(0), 0);
    EXPECT_EQ(GrpAllocOrderBuffer(-5), 0);
    EXPECT_EQ(GrpOrderCapacity(), GRP_ORDER_START_CAPACITY);
    EXPECT_EQ(LogXs(), (std::vector<float>{1}));
    EXPECT_EQ(g_grpDrawSkip, 0);
}

}  // namespace
