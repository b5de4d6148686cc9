// The bit reader: order of bits, loading, skipping, positions and its bounds.
#include <gtest/gtest.h>

#include <vector>

#include "mpegaudio/MpaInternal.h"

namespace {

TEST(MpaBitsTest, TakesBitsMostSignificantFirstAcrossBytes) {
    const std::vector<uint8_t> data = {0b10110011, 0b01011100, 0xFF, 0x00, 0x81, 0x42};
    MpaBits b;
    BitsSetBuffer(b, data.data(), static_cast<uint32_t>(data.size()));
    BitsSetPtr(b, 0);
    // The first two bytes are 10110011 01011100. Three bits give 101, and the next seven cross the
    // byte border: 10011 from the first byte and 01 from the second.
    EXPECT_EQ(BitsGet(b, 3), 0b101u);
    EXPECT_EQ(BitsGet(b, 7), 0b1001101u);
    EXPECT_EQ(BitsPosition(b), 10u);
    EXPECT_EQ(BitsPeek(b, 6), 0b011100u);
    EXPECT_EQ(BitsPosition(b), 10u);
    EXPECT_EQ(BitsGet(b, 16), 0b0111001111111100u);
    EXPECT_EQ(BitsGet1(b), 0u);
    // Taking no bits gives 0 and leaves the position at 10 + 16 + 1 = 27. Dropping five more then
    // lands on byte 4, which is 0x81.
    EXPECT_EQ(BitsGet(b, 0), 0u);
    EXPECT_EQ(BitsPosition(b), 27u);
    BitsDrop(b, 5);
    EXPECT_EQ(BitsGet(b, 8), 0x81u);
    EXPECT_EQ(BitsGet(b, 8), 0x42u);
}

TEST(MpaBitsTest, LoadsWholeBytesUntilMoreThan24BitsAreHeld) {
    const std::vector<uint8_t> data(16, 0xA5);
    MpaBits b;
    BitsSetBuffer(b, data.data(), 16);
    BitsSetPtr(b, 2);
    BitsGet(b, 1);
    EXPECT_EQ(b.next, 6u);  // four bytes: 32 bits, one taken
    EXPECT_EQ(b.count, 31);
    BitsGet(b, 16);
    EXPECT_EQ(b.next, 6u);  // 15 left are enough for nothing more than asked
    // One byte more would make 23 bits, still not above 24, so a second is loaded. That makes 31,
    // and taking 14 leaves 17.
    BitsGetWithMargin(b, 14);
    EXPECT_EQ(b.next, 8u);  // 15 < 14 + 2: loaded up to 31
    EXPECT_EQ(b.count, 17);
}

TEST(MpaBitsTest, SkipsWithinAndBeyondWhatIsHeld) {
    std::vector<uint8_t> data(64);
    // Each byte holds its own index, so a value read shows where the reader stands.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
    MpaBits b;
    BitsSetBuffer(b, data.data(), 64);
    BitsSetPtr(b, 0);
    BitsGet(b, 4);
    BitsSkip(b, 20);  // within the 28 held
    EXPECT_EQ(BitsPosition(b), 24u);
    EXPECT_EQ(BitsGet(b, 8), 3u);
    // From bit 32 this reaches bit 115, which is bit 3 of byte 14. The five bits left there are
    // read next, then byte 15.
    BitsSkip(b, 8 * 10 + 3);
    EXPECT_EQ(BitsPosition(b), 32u + 83u);
    EXPECT_EQ(BitsGet(b, 5), data[14] & 0x1Fu);
    EXPECT_EQ(BitsGet(b, 8), 15u);
}

TEST(MpaBitsTest, BytesPastTheLimitReadAsZeroAndThePointerPassesTheEndMark) {
    const std::vector<uint8_t> data = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    MpaBits b;
    // The limit is two bytes although six of 0xFF exist, so a read that ignored it would return
    // ones. The end mark at byte 4 is separate: reading 32 bits reaches it without passing it.
    BitsSetBuffer(b, data.data(), 2);
    BitsSetPtr(b, 0);
    BitsSetEnd(b, 4);
    EXPECT_EQ(BitsGet(b, 16), 0xFFFFu);
    EXPECT_EQ(BitsGet(b, 16), 0u);
    EXPECT_FALSE(BitsPastEnd(b));
    BitsSkip(b, 4000);
    EXPECT_EQ(BitsGet(b, 16), 0u);
    EXPECT_TRUE(BitsPastEnd(b));
}

}  // namespace
