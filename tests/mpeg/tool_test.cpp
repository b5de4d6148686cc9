// The mpadec tool: a stream to a WAVE file of exactly what the decoder makes of it, and a clear
// failure for what it cannot decode.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mpeg/MpaTestKit.h"
#include "mpeg/StreamWriters.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace {

// Returns the tool's exit code, or -1 if it did not exit normally. The names go into the shell
// line unquoted, so an empty name adds no argument at all.
int RunTool(const std::string& in, const std::string& out) {
    const std::string command = std::string(MPADEC) + " " + in + " " + out + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MpadecTest, WritesTheDecodedPcmAsWave) {
    testkit::TempDir dir;
    mpatest::L3Options o;
    o.mode = 3;
    const std::vector<uint8_t> stream = mpatest::WriteL3Stream(o, 20, 5);
    testkit::WriteFileBytes("in.mp3", stream.data(), stream.size());
    ASSERT_EQ(RunTool("in.mp3", "out.wav"), 0);
    const std::vector<uint8_t> wav = mpatest::ReadBytes("out.wav");
    const mpatest::MpaDecoded d = mpatest::DecodeWithMpa(stream);
    // A 44-byte header comes first, then two bytes per sample.
    ASSERT_EQ(wav.size(), 44 + d.pcm.size() * 2);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(wav[22], 1);                              // channels
    // The rate is little-endian: 44100 is 0xAC44, stored as 0x44 then 0xAC. It fits in 16 bits, so
    // the low half holds all of it.
    EXPECT_EQ(wav[24] | wav[25] << 8, 44100 & 0xFFFF);  // rate, low half
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 44, d.pcm.data(), d.pcm.size() * 2), 0);
}

TEST(MpadecTest, FailsClearlyOnWhatItCannotDecode) {
    testkit::TempDir dir;
    // A run of 'a' bytes (0x61) contains no MPEG sync word, so there is no frame to find.
    const std::vector<uint8_t> text(2000, 'a');
    testkit::WriteFileBytes("text.mp3", text.data(), text.size());
    EXPECT_EQ(RunTool("text.mp3", "out.wav"), 2);
    EXPECT_EQ(RunTool("missing.mp3", "out.wav"), 2);
    // With both names empty the tool starts without arguments, which has its own exit code, 1
    // instead of 2.
    EXPECT_EQ(RunTool("", ""), 1);
    // None of the failed runs may leave data in the output file.
    EXPECT_FALSE(testkit::ReadFileBytes("out.wav").size());
}

}  // namespace
