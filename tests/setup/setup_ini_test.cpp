// Reading GameSetupE.ini and turning "\n" into line breaks.
#include <gtest/gtest.h>

#include <string>

#include "setup/SetupConfig.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace {

// The table holds a pointer to member for each key, so index k selects both the ini key and the
// field of g_setupTexts that it fills. k must lie below kSetupTextCount.
const std::string& Text(int k) {
    return g_setupTexts.*kSetupTextKeys[k].text;
}

// An ini in which key k has the value value(k), sections in the table's order.
template <typename F>
void WriteIni(F value) {
    std::string text, section;
    for (int k = 0; k < kSetupTextCount; ++k) {
        const SetupTextKey& key = kSetupTextKeys[k];
        // The header is written when the section differs from the previous key's, and the
        // assignment inside the expression remembers it for the next pass. Keys of one section
        // must therefore stand together in the table, or its header would appear twice.
        if (section != key.section) text += "[" + (section = key.section) + "]\r\n";
        text += std::string(key.key) + "=" + value(k) + "\r\n";
    }
    testkit::WriteFileText("GameSetupE.ini", text);
}

TEST(LoadSetupIni, ReadsTheTwentyOneTextsAndBreaksLinesInTheFourMessages) {
    testkit::TempDir dir;
    // The C++ literal "\\n" puts two characters in the file, a backslash and an n, not a line
    // break.
    WriteIni([](int k) { return "text " + std::to_string(k) + "\\nmore"; });
    EXPECT_EQ(LoadSetupIni(), 1);
    for (int k = 0; k < kSetupTextCount; ++k) {
        // GameInstQ, GameInstK, DXInstQ and DXInstK only.
        bool breaks = k >= 12 && k <= 15;
        EXPECT_EQ(Text(k), "text " + std::to_string(k) + (breaks ? "\r\n" : "\\n") + "more")
            << kSetupTextKeys[k].key;
    }
}

TEST(LoadSetupIni, AMissingFileLeavesEveryTextEmpty) {
    testkit::TempDir dir;
    // The old value proves that loading clears the texts even when there is no file to read, which
    // still counts as success.
    g_setupTexts.titleName = "left over";
    EXPECT_EQ(LoadSetupIni(), 1);
    for (const SetupTextKey& k : kSetupTextKeys) EXPECT_EQ(g_setupTexts.*k.text, "") << k.key;
}

TEST(LoadSetupIni, ATextOf253BytesOrMoreEndsTheReading) {
    testkit::TempDir dir;
    const int longKey = 6;  // [Reg] SubKeyName
    // Up to 252 bytes the reading goes on. At 253 the text is still kept whole but the result is
    // 0, and from 254 on it is cut to 254 bytes.
    struct Case {
        size_t length;
        int result;
        size_t kept;
    } cases[] = {{252, 1, 252}, {253, 0, 253}, {254, 0, 254}, {255, 0, 254}, {400, 0, 254}};
    for (const Case& c : cases) {
        WriteIni([&](int k) { return k == longKey ? std::string(c.length, 'r') : "t" + std::to_string(k); });
        EXPECT_EQ(LoadSetupIni(), c.result) << c.length;
        EXPECT_EQ(Text(longKey), std::string(c.kept, 'r'));
        EXPECT_EQ(Text(longKey - 1), "t5");
        // The first case filled the later keys, so finding them empty in the failing cases shows
        // that each load starts from cleared texts.
        EXPECT_EQ(Text(longKey + 1), c.result ? "t7" : "") << c.length;
        EXPECT_EQ(Text(20), c.result ? "t20" : "") << c.length;
    }
}

TEST(ConvertNewlines, TurnsBackslashNIntoCrLfAndKeepsTheLength) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"one\\ntwo", "one\r\ntwo"},
        {"\\n\\n", "\r\n\r\n"},
        {"end\\", "end\\"},
        {"\\\\n", "\\\r\n"},
        {"\\t and \\N stay", "\\t and \\N stay"},
        // Multibyte characters before the pair, two- to four-byte (é, い, 𝄞).
        {"\xC3\xA9\\n\xE3\x81\x84\\n\xF0\x9D\x84\x9E\\nx",
         "\xC3\xA9\r\n\xE3\x81\x84\r\n\xF0\x9D\x84\x9E\r\nx"},
    };
    for (Case& c : cases) {
        std::string text = c.in;
        ConvertNewlines(text);
        EXPECT_EQ(text, c.out) << c.in;
        // Two bytes are replaced by two bytes, so the text can be changed in place without moving
        // what follows.
        EXPECT_EQ(text.size(), c.in.size());
    }
}

}  // namespace
