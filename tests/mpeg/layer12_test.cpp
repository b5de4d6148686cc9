// Layers I and II: table choice, degrouping, padding, the undecoded subband 31, joint stereo, and
// frames whose allocations ask for more bits than they hold.
#include <gtest/gtest.h>

#include <vector>

#include "mpeg/MpaTestKit.h"
#include "mpeg/StreamWriters.h"
#include "mpegaudio/MpaInternal.h"

namespace {

using mpatest::DecodeWithMpa;
using mpatest::L12Options;
using mpatest::WriteL12Stream;

MpaHeader Layer2Header(int id, int bitRateIndex, int sampleRateIndex, int mode) {
    const uint8_t bytes[4] = {0xFF, static_cast<uint8_t>(0xF4 | id << 3 | 1),
                              static_cast<uint8_t>(bitRateIndex << 4 | sampleRateIndex << 2),
                              static_cast<uint8_t>(mode << 6)};
    MpaHeader h{};
    int32_t offset = 0;
    EXPECT_EQ(MpaFindHeader(bytes, 4, &h, &offset), 1);
    return h;
}

TEST(MpaLayer12Test, ChoosesTheAllocationTableByRateAndChannels) {
    MpaInit();
    struct Case {
        int mode, sampleRateIndex, bitRateIndex;
        char table;  // '-' refused
    };
    const Case cases[] = {
        {0, 0, 3, '-'},  // stereo 56 kbit/s
        {0, 0, 2, '-'},  // stereo 48 kbit/s
        {1, 0, 4, 'c'},  {2, 2, 4, 'd'},  {0, 1, 6, 'c'},  {0, 0, 7, 'a'},  {0, 0, 10, 'b'},
        {0, 0, 12, 'b'},  // stereo 256 kbit/s at 44100 Hz
        {0, 1, 14, 'a'}, {0, 2, 12, 'b'}, {0, 2, 5, '-'},  {3, 0, 1, 'c'},  {3, 2, 2, 'd'},
        {3, 1, 3, 'a'},  {3, 0, 6, 'b'},  {3, 1, 10, 'a'}, {3, 0, 12, '-'},  // single channel 256 kbit/s
        {3, 1, 11, '-'},
    };
    for (const Case& c : cases) {
        const bool started = MpaStartStream(Layer2Header(1, c.bitRateIndex, c.sampleRateIndex, c.mode)) == 1;
        EXPECT_EQ(started, c.table != '-') << c.mode << " " << c.sampleRateIndex << " " << c.bitRateIndex;
        if (started) {
            EXPECT_EQ(g_mpa.l12.table, &kMpaL2AllocTables[c.table - 'a']);
        }
    }
    ASSERT_EQ(MpaStartStream(Layer2Header(0, 9, 1, 0)), 1);
    EXPECT_EQ(g_mpa.l12.table, &kMpaL2AllocTables[4]);
    EXPECT_EQ(g_mpa.l12.limit, 60);
}

TEST(MpaLayer12Test, ARefusedStartLeavesThePreviousStream) {
    MpaInit();
    ASSERT_EQ(MpaStartStream(Layer2Header(1, 10, 0, 0)), 1);
    EXPECT_EQ(MpaStartStream(Layer2Header(1, 2, 1, 0)), 0);
    EXPECT_EQ(g_mpa.header.bitRateIndex, 10);
    EXPECT_EQ(g_mpa.info.frameBytes, 626);
    EXPECT_EQ(g_mpa.frameRoutine, &L2DecodeFrame);
}

TEST(MpaLayer12Test, DegroupsCodesLeastSignificantDigitFirst) {
    MpaInit();
    const float* d = g_mpaTables.degroup3[0];
    EXPECT_EQ(d[0], -1);
    EXPECT_EQ(d[1], -1);
    EXPECT_EQ(d[2], -1);
    d = g_mpaTables.degroup3[26];
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], 1);
    EXPECT_EQ(d[2], 1);
    d = g_mpaTables.degroup5[5 * 5 * 4 + 5 * 1 + 3];
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], -1);
    EXPECT_EQ(d[2], 2);
    d = g_mpaTables.degroup9[728];
    EXPECT_EQ(d[0], 4);
    EXPECT_EQ(d[1], 4);
    EXPECT_EQ(d[2], 4);
}

TEST(MpaLayer12Test, WrittenStreamsDecodeFrameByFrame) {
    struct Case {
        const char* what;
        L12Options o;
    };
    auto opts = [](int layer, int id, int bitRate, int rate, int mode) {
        L12Options o;
        o.layer = layer, o.id = id, o.bitRateIndex = bitRate, o.sampleRateIndex = rate, o.mode = mode;
        return o;
    };
    Case cases[] = {
        {"layer I stereo, padded every third", opts(1, 1, 8, 0, 0)},
        {"layer I joint, crc", opts(1, 1, 12, 1, 1)},
        {"layer I mono 32 kHz", opts(1, 1, 4, 2, 3)},
        {"layer I low rate dual", opts(1, 0, 10, 1, 2)},
        {"layer II stereo 44.1 kHz", opts(2, 1, 10, 0, 0)},
        {"layer II joint 48 kHz", opts(2, 1, 7, 1, 1)},
        {"layer II mono table c", opts(2, 1, 1, 1, 3)},
        {"layer II stereo table d", opts(2, 1, 4, 2, 0)},
        {"layer II low rate", opts(2, 0, 12, 0, 0)},
        {"layer II padded by length alone", opts(2, 1, 10, 0, 0)},
    };
    cases[0].o.padEvery = 3;
    cases[1].o.crc = true, cases[1].o.cycleModeExtension = true;
    cases[5].o.cycleModeExtension = true;
    cases[9].o.unflaggedPadding = true;
    for (const Case& c : cases) {
        const std::vector<uint8_t> stream = WriteL12Stream(c.o, 12, 5);
        const mpatest::MpaDecoded d = DecodeWithMpa(stream);
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_EQ(d.frames, 12) << c.what;
        // An unpadded Layer II frame at the end of the data has no sync after it: one more byte.
        const bool inferred = c.o.layer == 2 && !c.o.unflaggedPadding;
        EXPECT_EQ(d.consumed, stream.size() + inferred) << c.what;
        EXPECT_EQ(d.pcm.size(), 12u * d.info.pcmBytesPerFrame / 2) << c.what;
    }
}

TEST(MpaLayer12Test, UnflaggedPaddingIsInferredOnlyWithoutAFollowingSync) {
    L12Options o;  // Layer II, 192 kbit/s, 44100 Hz: 626 bytes unpadded
    const std::vector<uint8_t> plain = WriteL12Stream(o, 2, 1);
    o.unflaggedPadding = true;
    const std::vector<uint8_t> padded = WriteL12Stream(o, 2, 1);
    // Frames followed by a sync are taken at their length, the last one of `plain` is not.
    EXPECT_EQ(DecodeWithMpa(plain).consumed, 626u + 627u);
    EXPECT_EQ(DecodeWithMpa(padded).consumed, 627u + 627u);
    // The second frame of the padded stream, on its own, is followed by zeros: taken as padded.
    std::vector<uint8_t> last(padded.begin() + 627, padded.end());
    const mpatest::MpaDecoded d = DecodeWithMpa(last);
    EXPECT_EQ(d.frames, 1);
    EXPECT_EQ(d.consumed, 627u);
}

TEST(MpaLayer12Test, LayerOneSubband31IsReadButNotDecoded) {
    for (int mode : {3, 1, 0}) {
        L12Options o;
        o.layer = 1, o.bitRateIndex = 14, o.mode = mode, o.modeExtension = 3, o.density = 1.0;
        const mpatest::MpaDecoded with = DecodeWithMpa(WriteL12Stream(o, 8, 21));
        o.topSubband = false;
        const mpatest::MpaDecoded without = DecodeWithMpa(WriteL12Stream(o, 8, 21));
        ASSERT_EQ(with.frames, 8);
        ASSERT_EQ(without.frames, 8);
        EXPECT_EQ(with.pcm, without.pcm) << "mode " << mode;
    }
}

TEST(MpaLayer12Test, JointStereoSharesTheSubbandsFromTheBound) {
    L12Options o;
    o.layer = 2, o.bitRateIndex = 12, o.mode = 1, o.modeExtension = 0;
    const mpatest::MpaDecoded d = DecodeWithMpa(WriteL12Stream(o, 1, 3));
    ASSERT_EQ(d.frames, 1);
    for (int sb = 0; sb < 30; ++sb) EXPECT_EQ(g_mpa.l12.shared[sb], sb >= 4) << sb;
    // Both channels share one synthesis position: 36 rows moved it 128 places back.
    EXPECT_EQ(g_mpa.synth.pos[0], 384);
    EXPECT_EQ(g_mpa.synth.pos[1], 0);
}

TEST(MpaLayer12Test, AChannelCountChangeEndsTheStream) {
    L12Options o;
    o.layer = 2, o.bitRateIndex = 10, o.mode = 0;
    std::vector<uint8_t> stream = WriteL12Stream(o, 2, 9);
    o.mode = 3;
    const std::vector<uint8_t> mono = WriteL12Stream(o, 1, 9);
    stream.insert(stream.end(), mono.begin(), mono.end());
    const mpatest::MpaDecoded d = DecodeWithMpa(stream);
    EXPECT_EQ(d.frames, 2);
}

// Allocations that ask for far more bits than the frame holds: the reader stays in the frame.
TEST(MpaLayer12Test, OverlongAllocationsReadOnlyTheFrame) {
    MpaInit();
    struct Case {
        uint8_t header[4];
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0x10, 0x00}},  // Layer I, 32 kbit/s, 44100 Hz, stereo
        {{0xFF, 0xFF, 0x18, 0xC0}},  // Layer I, 32 kbit/s, 32000 Hz, single channel
        {{0xFF, 0xFD, 0xE0, 0x00}},  // Layer II, 384 kbit/s, 44100 Hz, stereo
        {{0xFF, 0xF5, 0x10, 0xC0}},  // Layer II, low rate, 8 kbit/s, single channel
    };
    for (const Case& c : cases) {
        MpaHeader h{};
        int32_t offset = 0;
        ASSERT_EQ(MpaFindHeader(c.header, 4, &h, &offset), 1);
        MpaOutputInfo info{};
        ASSERT_EQ(MpaGetOutputInfo(h, &info), 1);
        ASSERT_EQ(MpaStartStream(h), 1);
        std::vector<uint8_t> frame(static_cast<size_t>(info.inputBufferBytes) + 1, 0xFF);
        std::copy(c.header, c.header + 4, frame.begin());
        std::vector<int16_t> pcm(static_cast<size_t>(info.pcmBytesPerFrame) / 2);
        const MpaFrameResult r = MpaDecodeFrame(frame.data(), pcm.data());
        EXPECT_GE(r.consumed, info.frameBytes);
        EXPECT_EQ(r.pcmBytes, info.pcmBytesPerFrame);
    }
}

}  // namespace
