// Frame headers, output descriptions and stream starts.
#include <gtest/gtest.h>

#include <vector>

#include "mpegaudio/MpaDecoder.h"
#include "mpegaudio/MpaInternal.h"

namespace {

// Parses a header that the test expects to be valid. The check is an EXPECT because an ASSERT
// cannot be used in a function that returns a value; after a failure the caller still gets a
// header, zeroed at the start.
MpaHeader HeaderOf(std::vector<uint8_t> bytes) {
    MpaHeader h{};
    int32_t offset = -1;
    EXPECT_EQ(MpaFindHeader(bytes.data(), static_cast<int32_t>(bytes.size()), &h, &offset), 1);
    return h;
}

TEST(MpaHeaderTest, FindsTheFirstDecodableSync) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int found;
        int32_t offset;
    };
    // A sync is twelve set bits and needs a whole four-byte header behind it. With six bytes,
    // offset 2 is the last that fits and offset 3 is too late. 0xFF 0xE2 has only eleven set bits.
    // In the cases with offset 4, the first header has a sync but a field that cannot be decoded,
    // so the search goes on to the second.
    const Case cases[] = {
        {"three bytes", {0xFF, 0xFB, 0x90}, 0, 0},
        {"no sync", {0x00, 0xFF, 0x0F, 0xFF, 0xE0, 0x12, 0x34}, 0, 0},
        {"sync at L-4", {0x00, 0x11, 0xFF, 0xFB, 0x90, 0x64}, 1, 2},
        {"sync at L-3", {0x00, 0x11, 0x22, 0xFF, 0xFB, 0x90}, 0, 0},
        {"MPEG 2.5 is no sync", {0xFF, 0xE2, 0x90, 0x64, 0x00}, 0, 0},
        {"free format is passed over", {0xFF, 0xFB, 0x00, 0x64, 0xFF, 0xFB, 0x90, 0x64}, 1, 4},
        {"bit-rate index 15 is passed over", {0xFF, 0xFB, 0xF0, 0x64, 0xFF, 0xFB, 0x90, 0x64}, 1, 4},
        {"reserved rate is passed over", {0xFF, 0xFB, 0x9C, 0x64, 0xFF, 0xFB, 0x90, 0x64}, 1, 4},
        {"reserved layer is passed over", {0xFF, 0xF9, 0x90, 0x64, 0xFF, 0xFB, 0x90, 0x64}, 1, 4},
    };
    for (const Case& c : cases) {
        MpaHeader h{};
        // Starts at -1 so that the expected 0 of a failed search shows that the function wrote it.
        int32_t offset = -1;
        EXPECT_EQ(MpaFindHeader(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), &h, &offset), c.found)
            << c.what;
        EXPECT_EQ(offset, c.offset) << c.what;
    }
}

TEST(MpaHeaderTest, UnpacksEveryField) {
    // 0xFB is 1111 1 01 1: sync, id, layer, protection. 0x92 is 1001 00 1 0: bit rate, sampling
    // rate, padding, private. 0x64 is 01 10 0 1 00: mode, extension, rights, home, emphasis.
    const MpaHeader h = HeaderOf({0xFF, 0xFB, 0x92, 0x64});
    EXPECT_EQ(h.id, 1);
    // The layer is kept as its raw code, which counts backwards: 1 is Layer III and 3 is Layer I.
    EXPECT_EQ(h.layerCode, 1);
    EXPECT_EQ(h.protectionBit, 1);
    EXPECT_EQ(h.bitRateIndex, 9);
    EXPECT_EQ(h.sampleRateIndex, 0);
    EXPECT_EQ(h.paddingBit, 1);
    EXPECT_EQ(h.privateBit, 0);
    EXPECT_EQ(h.mode, 1);
    EXPECT_EQ(h.modeExtension, 2);
    EXPECT_EQ(h.rightsBit, 0);
    EXPECT_EQ(h.homeBit, 1);
    EXPECT_EQ(h.emphasis, 0);
    EXPECT_EQ(h.bitRateKbps, 128);
    EXPECT_EQ(h.sampleRateHz, 44100);
}

TEST(MpaHeaderTest, OutputInfoByLayerAndRate) {
    struct Case {
        std::vector<uint8_t> bytes;
        MpaOutputInfo expected;
    };
    const Case cases[] = {
        // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, joint stereo.
        {{0xFF, 0xFB, 0x90, 0x64}, {2, 16, 44100, 417, 418, 4608}},
        // MPEG-1 Layer I, 384 kbit/s, 48000 Hz, stereo.
        {{0xFF, 0xFF, 0xC4, 0x00}, {2, 16, 48000, 384, 388, 1536}},
        // Low-rate Layer III, 64 kbit/s, 22050 Hz, single channel.
        {{0xFF, 0xF3, 0x80, 0xC0}, {1, 16, 22050, 208, 209, 1152}},
        // MPEG-1 Layer II, 192 kbit/s, 32000 Hz, stereo.
        {{0xFF, 0xFD, 0xA8, 0x00}, {2, 16, 32000, 864, 865, 4608}},
        // Low-rate Layer II, 160 kbit/s, 24000 Hz, single channel.
        {{0xFF, 0xF5, 0xE4, 0xC0}, {1, 16, 24000, 960, 961, 2304}},
    };
    for (const Case& c : cases) {
        MpaOutputInfo info{};
        ASSERT_EQ(MpaGetOutputInfo(HeaderOf(c.bytes), &info), 1);
        EXPECT_EQ(info.channels, c.expected.channels);
        EXPECT_EQ(info.bitsPerSample, 16);
        EXPECT_EQ(info.sampleRate, c.expected.sampleRate);
        EXPECT_EQ(info.frameBytes, c.expected.frameBytes);
        EXPECT_EQ(info.inputBufferBytes, c.expected.inputBufferBytes);
        EXPECT_EQ(info.pcmBytesPerFrame, c.expected.pcmBytesPerFrame);
    }
}

// Stored headers (NP30 streams) come from files: anything that could size a frame wrongly or
// index past a table is refused and leaves the record untouched.
TEST(MpaHeaderTest, RefusesRecordsThatCannotBeDecoded) {
    const MpaHeader good = HeaderOf({0xFF, 0xFB, 0x90, 0x64});
    // Works on a copy of the good header, so each record below is refused for its own change
    // alone.
    auto with = [&](auto change) {
        MpaHeader h = good;
        change(h);
        return h;
    };
    // Indices and the rates stored beside them are varied separately, since a record may hold a
    // valid index with an impossible rate. With 100000 kbit/s, for example, a frame would come to
    // about 326530 bytes.
    const MpaHeader bad[] = {
        with([](MpaHeader& h) { h.layerCode = 0; }),
        with([](MpaHeader& h) { h.layerCode = 7; }),
        with([](MpaHeader& h) { h.id = 2; }),
        with([](MpaHeader& h) { h.bitRateIndex = 0, h.bitRateKbps = 0; }),
        with([](MpaHeader& h) { h.bitRateIndex = 15, h.bitRateKbps = 0; }),
        with([](MpaHeader& h) { h.bitRateIndex = -1; }),
        with([](MpaHeader& h) { h.sampleRateIndex = 3, h.sampleRateHz = 0; }),
        with([](MpaHeader& h) { h.sampleRateHz = 0; }),
        with([](MpaHeader& h) { h.bitRateKbps = 100000; }),
        with([](MpaHeader& h) { h.mode = 4; }),
        with([](MpaHeader& h) { h.paddingBit = 2; }),
    };
    for (const MpaHeader& h : bad) {
        // The sevens are a marker: finding them afterwards shows that a refusal wrote nothing
        // there.
        MpaOutputInfo info{7, 7, 7, 7, 7, 7};
        EXPECT_EQ(MpaGetOutputInfo(h, &info), 0);
        EXPECT_EQ(info.channels, 7);
        EXPECT_EQ(info.frameBytes, 7);
        EXPECT_EQ(MpaStartStream(h), 0);
    }
}

TEST(MpaHeaderTest, AFrameWithoutSyncChangesNothing) {
    MpaInit();
    const MpaHeader h = HeaderOf({0xFF, 0xFB, 0x90, 0x64});
    ASSERT_EQ(MpaStartStream(h), 1);
    std::vector<uint8_t> frame(1024, 0x55);
    // 0x7F clears the top bit of the sync. The bytes behind it would mean padding 1 and mode 3,
    // while the started stream has padding 0 and mode 1, so the checks on g_mpa.header would
    // notice if they had been taken over.
    frame[0] = 0x7F;  // a padded frame with another mode would follow, but there is no sync
    frame[1] = 0xFB, frame[2] = 0x92, frame[3] = 0xC0;
    // Room for one full frame of 1152 samples on two channels, filled with a marker that must
    // survive.
    std::vector<int16_t> pcm(2304, 123);
    const MpaFrameResult r = MpaDecodeFrame(frame.data(), pcm.data());
    EXPECT_EQ(r.consumed, 0);
    EXPECT_EQ(r.pcmBytes, 0);
    EXPECT_EQ(pcm[0], 123);
    EXPECT_EQ(g_mpa.header.paddingBit, 0);
    EXPECT_EQ(g_mpa.header.mode, 1);
}

TEST(MpaHeaderTest, NothingDecodesBeforeAStreamStarts) {
    std::vector<uint8_t> frame(1024, 0);
    // These four bytes are a valid header, the one the other tests start from, so the zero below
    // does not come from a missing sync.
    frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0x64;
    std::vector<int16_t> pcm(2304);
    EXPECT_EQ(MpaDecodeFrame(frame.data(), pcm.data()).consumed, 0);
}

}  // namespace
