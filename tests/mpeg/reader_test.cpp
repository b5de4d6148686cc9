// The music stream readers: raw PCM and MPEG audio from archive entries and disk files, and RIFF
// WAVE from disk files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kezlib/CBgmFile.h"
#include "kezlib/CMp3File.h"
#include "kezlib/CNp3File.h"
#include "kezlib/KezArcStream.h"
#include "kezlib/dx/CWaveFile.h"
#include "mpeg/MpaTestKit.h"
#include "mpeg/StreamWriters.h"
#include "testkit/ReportFixture.h"
#include "tools/kezpack/KezPackArchive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first and drops anything above 16 bits. PutU32 builds on this by writing its
// low half before its high half.
void PutU16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
void PutText(Bytes& b, const char* text) {
    b.insert(b.end(), text, text + std::strlen(text));
}
// Writes a PCM format record with its derived fields: two channels at 22050 Hz and 16 bits give
// 88200 bytes per second and a block of 4. The 18-byte form ends with a zero extra size, which the
// 16-byte form of WAVE files leaves out.
void PutFormat(Bytes& b, uint16_t channels, uint32_t rate, uint16_t bits, int bytes = 18) {
    PutU16(b, 1);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * channels * bits / 8);
    PutU16(b, static_cast<uint16_t>(channels * bits / 8));
    PutU16(b, bits);
    if (bytes == 18) PutU16(b, 0);
}

// The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256 is
// 1. Data read from a position wrong by such a distance is therefore noticed.
Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return b;
}

// The header is 28 bytes: 4 of magic, 18 of format, 2 of filler and 4 of data size. The size is
// passed apart from the data so that a test can make the two disagree.
Bytes BgmEntry(uint32_t dataSize, const Bytes& data, uint16_t channels = 2, uint32_t rate = 22050,
               uint16_t bits = 16) {
    Bytes b;
    PutText(b, "BGM0");
    PutFormat(b, channels, rate, bits);
    PutU16(b, 0);
    PutU32(b, dataSize);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Reads until the reader has nothing more, in chunks of the given sizes in turn.
Bytes ReadAll(CKezStreamReader& r, std::vector<uint32_t> chunks) {
    Bytes all;
    for (size_t i = 0;; ++i) {
        // The chunk sizes are used in rotation and must not be zero, because a read that returns
        // nothing is taken as the end.
        const uint32_t n = chunks[i % chunks.size()];
        Bytes buffer(n);
        const uint32_t got = r.Read(buffer.data(), n);
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        if (got == 0) return all;
        // A short read means the end was reached, so the next read has to return nothing.
        if (got < n) {
            EXPECT_EQ(r.Read(buffer.data(), n), 0u);
            return all;
        }
    }
}

// Holds the archive as a fixture member, so it outlives the readers declared in the test bodies.
struct ReaderTest : testkit::ReportFixture {
    KezArcStream arc;

    // Builds music.kez from the entries and opens it, replacing the file of an earlier call. It
    // must run before a reader opens an entry. A failing ASSERT leaves this function but not the
    // test that called it.
    void Pack(const std::vector<kezpack::ArchiveEntry>& entries) {
        Bytes bytes;
        std::string error;
        ASSERT_TRUE(kezpack::BuildArchive(entries, &bytes, &error)) << error;
        ASSERT_TRUE(kezpack::WriteFileReplacing("music.kez", bytes, &error)) << error;
        ASSERT_EQ(arc.Open("music.kez"), 1);
    }
};

// One reader opens the three entries in turn. The music ends at the header's size or at the end of
// the entry, whichever comes first: 1000 of 1050 bytes for song.bgm, 300 of a stated 5000 for
// short.bgm.
TEST_F(ReaderTest, BgmDeliversItsDataAndStops) {
    const Bytes data = Pattern(1000);
    Bytes withTail = data;
    withTail.resize(1050, 0xEE);  // bytes after the data are not music
    Pack({{"empty.bgm", BgmEntry(0, {})},
          {"song.bgm", BgmEntry(1000, withTail)},
          {"short.bgm", BgmEntry(5000, Pattern(300))}});
    CBgmFile r;
    r.SetArchive(&arc);
    uint8_t buffer[100];
    ASSERT_EQ(r.Open("empty.bgm"), 1);
    // An entry without data still opens; its first read already reports the end.
    EXPECT_EQ(r.Read(buffer, 100), 0u);

    ASSERT_EQ(r.Open("song.bgm"), 1);
    Bytes big(88200);
    EXPECT_EQ(r.Read(big.data(), 88200), 1000u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), big.begin()));
    EXPECT_EQ(r.Read(big.data(), 88200), 0u);
    WAVEFORMATEX f{};
    EXPECT_EQ(r.GetFormat(&f), &f);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 22050u);
    EXPECT_EQ(r.GetFormat(nullptr), nullptr);

    // An entry shorter than its header says delivers what it holds, and says so.
    EXPECT_FALSE(Reported("short.bgm"));
    ASSERT_EQ(r.Open("short.bgm"), 1);
    EXPECT_TRUE(Reported("[kezlib\\CBgmFile(")) << ReportBody();
    EXPECT_TRUE(Reported("ファイル[short.bgm]のデータがヘッダーの大きさより短い")) << ReportBody();
    EXPECT_EQ(ReadAll(r, {4096}), Pattern(300));
}

TEST_F(ReaderTest, BgmRewindsAndSeeksWithinItsData) {
    const Bytes data = Pattern(1000);
    Pack({{"song.bgm", BgmEntry(1000, data)}});
    CBgmFile r;
    r.SetArchive(&arc);
    ASSERT_EQ(r.Open("song.bgm"), 1);
    uint8_t buffer[10];
    // Positions count from the first data byte, not from the start of the entry, so the 28 header
    // bytes are not included.
    ASSERT_EQ(r.Seek(500), 1);
    ASSERT_EQ(r.Read(buffer, 10), 10u);
    EXPECT_TRUE(std::equal(buffer, buffer + 10, data.begin() + 500));
    ASSERT_EQ(r.Seek(5000), 1);  // past the end: at the end
    EXPECT_EQ(r.Read(buffer, 10), 0u);
    ASSERT_EQ(r.Rewind(), 1);
    // Three reads of 333 bytes deliver 999, and the fourth returns the single byte left.
    EXPECT_EQ(ReadAll(r, {333}), data);
}

TEST_F(ReaderTest, BgmFromADiskFile) {
    const Bytes data = Pattern(4000);
    const Bytes entry = BgmEntry(4000, data, 1, 11025, 8);
    testkit::WriteFileBytes("Song.bgm", entry.data(), entry.size());
    CBgmFile r;
    ASSERT_EQ(r.Open("song.BGM"), 1);  // names match ignoring case, as on the original system
    // 4000 bytes in chunks of 1000 end exactly on a chunk, so here the end shows as an empty read
    // and not as a short one.
    EXPECT_EQ(ReadAll(r, {1000}), data);
}

// Two kinds of refusal have their own reports: a header that is incomplete or has the wrong magic
// is no BGM file, while zero channels, rate or bits is a format that cannot be used.
TEST_F(ReaderTest, BgmRefusesDamagedHeaders) {
    Bytes shortHeader = BgmEntry(0, {});
    // Leaves 27 of the 28 header bytes.
    shortHeader.pop_back();
    Bytes wrongMagic = BgmEntry(10, Pattern(10));
    wrongMagic[3] = '1';
    Pack({{"short.bgm", shortHeader},
          {"magic.bgm", wrongMagic},
          {"mono0.bgm", BgmEntry(10, Pattern(10), 0)},
          {"rate0.bgm", BgmEntry(10, Pattern(10), 2, 0)},
          {"bits0.bgm", BgmEntry(10, Pattern(10), 2, 22050, 0)}});
    CBgmFile r;
    r.SetArchive(&arc);
    for (const char* name : {"short.bgm", "magic.bgm"}) {
        EXPECT_EQ(r.Open(name), 0) << name;
        EXPECT_TRUE(Reported(std::string("ファイル[") + name + "]は BGM ファイルじゃない")) << name;
    }
    for (const char* name : {"mono0.bgm", "rate0.bgm", "bits0.bgm"}) {
        EXPECT_EQ(r.Open(name), 0) << name;
        EXPECT_TRUE(Reported(std::string("ファイル[") + name + "]の形式が使えない")) << name;
    }
    EXPECT_EQ(r.Open("missing.bgm"), 0);
    EXPECT_TRUE(Reported("ファイル[missing.bgm]が開けない"));
    uint8_t buffer[4];
    // After a refused open the reader has nothing to deliver.
    EXPECT_EQ(r.Read(buffer, 4), 0u);
}

// MPEG streams: what the decoder makes of the whole stream, frame after frame, as bytes.
Bytes DecodedBytes(const Bytes& stream) {
    // This runs the same global decoder that the MPEG readers use, so the expected bytes have to
    // be worked out before a reader is opened.
    const mpatest::MpaDecoded d = mpatest::DecodeWithMpa(stream);
    Bytes out(d.pcm.size() * 2);
    std::memcpy(out.data(), d.pcm.data(), out.size());
    return out;
}

Bytes Layer3Stream(int frames) {
    mpatest::L3Options o;
    o.bitRateIndex = 9;
    return mpatest::WriteL3Stream(o, frames, 8);
}

// The same frames as an NP30 entry: the header with the decoder's records, and every frame's first
// byte inverted.
Bytes Np3Entry(const Bytes& stream, int frameBytesDelta = 0) {
    // The header is 104 bytes: 4 of magic, 18 of format, 2 of filler, 14 header fields and 6
    // output fields of 4 bytes each. frameBytesDelta changes a single stored field, which makes
    // the record disagree with what the decoder works out.
    MpaInit();
    MpaHeader h{};
    int32_t offset = 0;
    EXPECT_EQ(MpaFindHeader(stream.data(), static_cast<int32_t>(stream.size()), &h, &offset), 1);
    MpaOutputInfo info{};
    EXPECT_EQ(MpaGetOutputInfo(h, &info), 1);
    Bytes b;
    PutText(b, "NP30");
    PutFormat(b, static_cast<uint16_t>(info.channels), static_cast<uint32_t>(info.sampleRate), 16);
    PutU16(b, 0);
    for (int32_t v :
         {h.id, h.layerCode, h.protectionBit, h.bitRateIndex, h.sampleRateIndex, h.paddingBit, h.privateBit,
          h.mode, h.modeExtension, h.rightsBit, h.homeBit, h.emphasis, h.bitRateKbps, h.sampleRateHz}) {
        PutU32(b, static_cast<uint32_t>(v));
    }
    for (int32_t v : {info.channels, info.bitsPerSample, info.sampleRate, info.frameBytes + frameBytesDelta,
                      info.inputBufferBytes, info.pcmBytesPerFrame}) {
        PutU32(b, static_cast<uint32_t>(v));
    }
    Bytes frames(stream.begin() + offset, stream.end());
    EXPECT_EQ(MpaStartStream(h), 1);
    // Decoding reads from this copy while the inversion is done in `frames`, so the decoder sees
    // intact headers. The zeros at the end give it bytes to look at past the last frame.
    Bytes input(frames);
    input.resize(frames.size() + 4096, 0);
    std::vector<int16_t> pcm(static_cast<size_t>(info.pcmBytesPerFrame / 2));
    // Frame lengths vary with padding, so each frame is decoded to learn where the next one
    // starts. Data that is not a frame, such as a tag, ends the walk and keeps its bytes as they
    // are.
    for (size_t at = 0; at < frames.size();) {
        const MpaFrameResult r = MpaDecodeFrame(input.data() + at, pcm.data());
        if (!r.consumed) break;
        frames[at] = static_cast<uint8_t>(~frames[at]);
        at += static_cast<size_t>(r.consumed);
    }
    b.insert(b.end(), frames.begin(), frames.end());
    return b;
}

TEST_F(ReaderTest, MpegDeliversExactlyWhatTheFramesDecodeTo) {
    mpatest::L12Options layer2;
    layer2.padEvery = 3;
    const Bytes streams[] = {Layer3Stream(30), mpatest::WriteL12Stream(layer2, 20, 4)};
    for (const Bytes& stream : streams) {
        const Bytes expected = DecodedBytes(stream);
        // 0x20 cannot form a sync, so the reader has to skip these 417 bytes to find the first
        // header.
        Bytes odd(417, 0x20);  // the first header is not at the start
        odd.insert(odd.end(), stream.begin(), stream.end());
        Pack({{"song.mp3", stream}, {"odd.mp3", odd}, {"song.np3", Np3Entry(stream)}});
        for (const char* name : {"song.mp3", "odd.mp3", "song.np3"}) {
            const bool packed = std::string(name).ends_with(".np3");
            CMp3File mp3;
            CNp3File np3;
            // CNp3File derives from CMp3File, so one reference serves for both and the checks
            // below are the same for either kind.
            CMp3File& r = packed ? np3 : mp3;
            r.SetArchive(&arc);
            ASSERT_EQ(r.Open(name), 1) << name;
            // The sizes split samples and frames in different ways: 4608 bytes is one decoded
            // Layer II or III stereo frame, 1 and 7 cut through a sample, and 13000 covers more
            // than two frames.
            EXPECT_EQ(ReadAll(r, {1, 1000, 4608, 7, 13000}), expected)
                << name << " layer " << (4 - ((stream[1] >> 1) & 3));
            ASSERT_EQ(r.Rewind(), 1) << name;
            // Getting the same bytes again after a rewind requires the decoder's history to be
            // reset along with the file position.
            EXPECT_EQ(ReadAll(r, {88200}), expected) << name;
            // MPEG streams refuse to seek, unlike BGM and WAVE files.
            EXPECT_EQ(r.Seek(100), 0) << name;
        }
    }
}

TEST_F(ReaderTest, MpegFormatFollowsTheStream) {
    Pack({{"song.mp3", Layer3Stream(8)}});
    CMp3File r;
    r.SetArchive(&arc);
    ASSERT_EQ(r.Open("song.mp3"), 1);
    WAVEFORMATEX f{};
    // The format describes the decoded samples, not the MPEG data: plain PCM, with 2 * 16 / 8 = 4
    // bytes per block.
    r.GetFormat(&f);
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 44100u);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.avgBytesPerSec, 44100u * 4);
    EXPECT_EQ(f.extraSize, 18);
}

// Bytes after the last frame (a tag) end the stream; the read that meets them still returns
// what it delivered, and later reads nothing.
TEST_F(ReaderTest, MpegEndsAtTrailingDataWithoutLosingTheLastFrames) {
    const Bytes stream = Layer3Stream(12);
    const Bytes expected = DecodedBytes(stream);
    Bytes tagged = stream;
    // The three letters and 125 filler bytes make a tag of 128 bytes.
    tagged.insert(tagged.end(), {'T', 'A', 'G'});
    tagged.resize(tagged.size() + 125, 0x41);
    Bytes cut(stream.begin(), stream.end() - 150);  // the last frame cut short
    Pack({{"tagged.mp3", tagged}, {"tagged.np3", Np3Entry(tagged)}, {"cut.mp3", cut}});
    for (const char* name : {"tagged.mp3", "tagged.np3"}) {
        CMp3File mp3;
        CNp3File np3;
        CMp3File& r = std::string(name).ends_with(".np3") ? np3 : mp3;
        r.SetArchive(&arc);
        ASSERT_EQ(r.Open(name), 1) << name;
        // The buffer is larger than the whole output, so a single read both delivers the last
        // frame and meets the tag.
        Bytes all(expected.size() + 20000);
        EXPECT_EQ(r.Read(all.data(), static_cast<uint32_t>(all.size())), expected.size()) << name;
        all.resize(expected.size());
        EXPECT_EQ(all, expected) << name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Read(all.data(), 4608), 0u) << name;
    }
    CMp3File r;
    r.SetArchive(&arc);
    ASSERT_EQ(r.Open("cut.mp3"), 1);
    // The cut frame still yields a full frame of output. Just the length is compared, as the
    // missing bytes may change its samples.
    EXPECT_EQ(ReadAll(r, {5000}).size(), expected.size());
}

TEST_F(ReaderTest, MpegRefusesWhatItCannotPlay) {
    const Bytes stream = Layer3Stream(8);
    Bytes np3 = Np3Entry(stream);
    Bytes badMagic = np3;
    badMagic[3] = '1';
    Bytes badLayer = np3;
    // Offset 24 is the first stored header field, after magic, format and filler; the layer code
    // is the second, four bytes on.
    badLayer[24 + 4] = 0;  // layerCode 0
    Bytes mono0 = np3;
    // The channel count follows 4 bytes of magic and 2 of format tag. Clearing its low byte turns
    // 2 into 0.
    mono0[6] = 0;  // format: no channels
    // short.mp3 is refused although its 1023 bytes begin with two whole frames of about 418 bytes.
    // head.np3 is one byte short of the 104-byte header, and frame.np3 states a frame length one
    // too large.
    Pack({{"short.mp3", Bytes(stream.begin(), stream.begin() + 1023)},
          {"noise.mp3", Pattern(4000)},
          {"empty.mp3", {}},
          {"magic.np3", badMagic},
          {"layer.np3", badLayer},
          {"mono0.np3", mono0},
          {"frame.np3", Np3Entry(stream, 1)},
          {"head.np3", Bytes(np3.begin(), np3.begin() + 103)}});
    CMp3File mp3;
    mp3.SetArchive(&arc);
    for (const char* name : {"short.mp3", "noise.mp3", "empty.mp3"}) {
        EXPECT_EQ(mp3.Open(name), 0) << name;
        EXPECT_TRUE(Reported(std::string("ファイル[") + name + "]は MPEG オーディオじゃない")) << name;
    }
    CNp3File r;
    r.SetArchive(&arc);
    for (const char* name : {"magic.np3", "head.np3"}) {
        EXPECT_EQ(r.Open(name), 0) << name;
        EXPECT_TRUE(Reported(std::string("ファイル[") + name + "]は NP3 ファイルじゃない")) << name;
    }
    // Stored records that disagree with the decoder would size its buffers wrongly.
    for (const char* name : {"layer.np3", "mono0.np3", "frame.np3"}) {
        EXPECT_EQ(r.Open(name), 0) << name;
        EXPECT_TRUE(Reported(std::string("ファイル[") + name + "]の形式が使えない")) << name;
    }
    uint8_t buffer[16];
    EXPECT_EQ(r.Read(buffer, 16), 0u);
}

TEST_F(ReaderTest, MpegFromADiskFile) {
    const Bytes stream = Layer3Stream(10);
    const Bytes expected = DecodedBytes(stream);  // before the reader holds the one decoder
    testkit::WriteFileBytes("song.mp3", stream.data(), stream.size());
    CMp3File r;
    ASSERT_EQ(r.Open("song.mp3"), 1);
    EXPECT_EQ(ReadAll(r, {3000}), expected);
}

// RIFF WAVE files: chunk id, size, data padded to an even length.
void PutChunk(Bytes& b, const char* id, const Bytes& data, uint32_t size) {
    PutText(b, id);
    PutU32(b, size);
    b.insert(b.end(), data.begin(), data.end());
    // The padding byte is not counted in the chunk's size: 13 bytes of data take 8 + 13 + 1 = 22
    // in the file. A reader that skips just 13 would look for the next chunk one byte too early.
    if (data.size() % 2) b.push_back(0);
}

// Builds a file with optional LIST chunks around the format and data. The RIFF size covers "WAVE"
// and the chunks but not its own 8 bytes: a 16-byte format with 3000 bytes of data gives 4 + 24 +
// 3008 = 3036.
Bytes Wave(int fmtBytes, const Bytes& data, bool listBefore, bool listAfter, uint16_t channels = 2) {
    Bytes fmt;
    PutFormat(fmt, channels, 44100, 16, fmtBytes);
    Bytes body;
    PutText(body, "WAVE");
    if (listBefore) PutChunk(body, "LIST", Pattern(13), 13);
    PutChunk(body, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
    PutChunk(body, "data", data, static_cast<uint32_t>(data.size()));
    if (listAfter) PutChunk(body, "LIST", Pattern(40), 40);
    Bytes file;
    PutText(file, "RIFF");
    PutU32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void WriteFile(const char* name, const Bytes& b) {
    testkit::WriteFileBytes(name, b.data(), b.size());
}

// The LIST chunk before the format has an odd length, so its padding must be skipped too, and the
// one after the data must not be read as music. Seeks count from the first data byte and stop at
// the end: from 2990 there are 10 bytes left.
TEST_F(ReaderTest, WaveReadsTheDataChunkAlone) {
    const Bytes data = Pattern(3000);
    WriteFile("a.wav", Wave(16, data, true, true));
    WriteFile("b.wav", Wave(18, data, false, false));
    for (const char* name : {"a.wav", "b.wav"}) {
        CWaveFile r;
        r.SetArchive(&arc);  // ignored: disk files only
        ASSERT_EQ(r.Open(name), 1) << name;
        WAVEFORMATEX f{};
        r.GetFormat(&f);
        EXPECT_EQ(f.channels, 2);
        EXPECT_EQ(f.samplesPerSec, 44100u);
        EXPECT_EQ(f.extraSize, 0);
        EXPECT_EQ(ReadAll(r, {1024}), data) << name;
        ASSERT_EQ(r.Seek(2990), 1);
        uint8_t buffer[64];
        EXPECT_EQ(r.Read(buffer, 64), 10u);
        ASSERT_EQ(r.Seek(1u << 30), 1);
        EXPECT_EQ(r.Read(buffer, 64), 0u);
        ASSERT_EQ(r.Rewind(), 1);
        EXPECT_EQ(ReadAll(r, {4096}), data) << name;
    }
    // A data chunk longer than the file holds: what is there.
    Bytes cut = Wave(16, data, false, false);
    cut.resize(cut.size() - 1000);
    WriteFile("cut.wav", cut);
    CWaveFile r;
    ASSERT_EQ(r.Open("cut.wav"), 1);
    // 1000 of the 3000 data bytes are gone, so the reads return 700, 700 and 600.
    EXPECT_EQ(ReadAll(r, {700}).size(), 2000u);
}

// Each case breaks one part of an otherwise complete file. A format chunk that is too small and a
// format without channels have reports of their own; the other damaged files are reported as not
// being WAVE.
TEST_F(ReaderTest, WaveRefusesWhatIsNotWave) {
    Bytes notRiff = Wave(16, Pattern(10), false, false);
    notRiff[0] = 'X';
    Bytes notWave = Wave(16, Pattern(10), false, false);
    // Offset 8 is the first letter of "WAVE", after "RIFF" and the size.
    notWave[8] = 'X';
    Bytes noData = Wave(16, {}, false, false);
    // With no data the file ends in the data chunk's 8-byte header, so its id starts 8 bytes
    // before the end.
    noData[noData.size() - 8] = 'x';  // the data chunk's id
    Bytes noFmt = Wave(16, Pattern(10), false, false);
    // The first chunk starts at offset 12, so this spoils the "fmt " id.
    noFmt[12] = 'x';
    Bytes smallFmt;
    PutText(smallFmt, "RIFF");
    // The size is "WAVE", a chunk header and 14 bytes of format, two fewer than the 16 of the
    // shortest form used here.
    PutU32(smallFmt, 4 + 8 + 14);
    PutText(smallFmt, "WAVE");
    PutChunk(smallFmt, "fmt ", Pattern(14), 14);
    struct Case {
        const char* name;
        Bytes file;
        const char* report;
    };
    const Case cases[] = {
        {"notriff.wav", notRiff, "は WAVE ファイルじゃない"},
        {"notwave.wav", notWave, "は WAVE ファイルじゃない"},
        {"nodata.wav", noData, "は WAVE ファイルじゃない"},
        {"nofmt.wav", noFmt, "は WAVE ファイルじゃない"},
        {"smallfmt.wav", smallFmt, "が読めない"},
        {"empty.wav", {}, "は WAVE ファイルじゃない"},
        {"mono0.wav", Wave(16, Pattern(10), false, false, 0), "の形式が使えない"},
    };
    for (const Case& c : cases) {
        WriteFile(c.name, c.file);
        CWaveFile r;
        EXPECT_EQ(r.Open(c.name), 0) << c.name;
        EXPECT_TRUE(Reported(std::string("[kezlib\\dx\\CWaveFile(")) &&
                    Reported(std::string("ファイル[") + c.name + "]" + c.report))
            << c.name;
    }
    CWaveFile r;
    EXPECT_EQ(r.Open("missing.wav"), 0);
    EXPECT_TRUE(Reported("ファイル[missing.wav]が開けない"));
}

}  // namespace
