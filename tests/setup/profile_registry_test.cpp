// The profile reader and the registry hive that stands on it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/plat_profile.h"
#include "platform/plat_registry.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace {

using namespace std::literals;

std::string Get(const plat::ProfileFile& p, const char* section, const char* key) {
    char buffer[255];
    size_t n = p.GetString(section, key, "<none>", buffer, sizeof buffer);
    EXPECT_EQ(n, std::strlen(buffer));
    return buffer;
}

TEST(Profile, ParsesTheLinesOfAProfile) {
    plat::ProfileFile p;
    // The text ends in `sv` because it has a NUL in the middle. As a plain C string it would stop
    // after "Nul=ab" and the sections behind it would not be tested.
    p.Parse(
        "\xEF\xBB\xBF"
        "top=before any section\r\n"
        "[ Title ] ignored\r\n"
        "  Name =  Spaced Out  \r\n"
        "; Name=commented\n"
        "Quoted=\"  kept  \"\n"
        "Single='x'\n"
        "Mismatched=\"x'\n"
        "Inner=a \"b\" c ; not a comment\n"
        "Empty=\n"
        "no equals sign\n"
        "[broken\n"
        "Name=still in Title\n"
        "[FILE]\n"
        "game=first\n"
        "Game=second\n"
        "Nul=ab\0cd\n"
        "[title]\n"
        "Late=merged\n"
        "Last=no line end"sv);
    // Keys ahead of any header belong to the section "". The first of two equal keys wins,
    // whatever their case, so GAME is "first". "[broken" opens no section, so the Name below it is
    // a second Name in Title and loses to "Spaced Out". A repeated header, [title], adds to the
    // earlier section. One matching pair of quotes is removed and protects the blanks inside it;
    // unmatched quotes stay.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"", "top", "before any section"},
        {"title", "NAME", "Spaced Out"},
        {"Title", "Quoted", "  kept  "},
        {"Title", "Single", "x"},
        {"Title", "Mismatched", "\"x'"},
        {"Title", "Inner", "a \"b\" c ; not a comment"},
        {"Title", "Empty", ""},
        {"Title", "no equals sign", "<none>"},
        {"File", "GAME", "first"},
        {"File", "Nul", "ab"},
        {"Title", "Late", "merged"},
        {"Title", "Last", "no line end"},
        {"Missing", "Name", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Get(p, c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(Profile, CutsValuesToTheBufferAndCountsWhatWasCopied) {
    plat::ProfileFile p;
    p.Parse("[S]\nLong=" + std::string(300, 'x') + "\nShort=abc\n");
    char buffer[255];
    // 300 characters into 255 bytes: 254 are copied and the last byte is the NUL. The count is
    // what was copied, not the full length, so a caller learns of a cut only by finding the buffer
    // full.
    EXPECT_EQ(p.GetString("S", "Long", "", buffer, sizeof buffer), 254u);
    EXPECT_EQ(std::string(buffer), std::string(254, 'x'));
    EXPECT_EQ(p.GetString("S", "Short", "", buffer, 3), 2u);
    EXPECT_STREQ(buffer, "ab");
    // With no room at all the count is 0. The subtraction for the NUL must not wrap around here.
    EXPECT_EQ(p.GetString("S", "Short", "", buffer, 0), 0u);
}

TEST(Profile, RefusesWhatIsNotASmallRegularFile) {
    testkit::TempDir dir;
    plat::ProfileFile p;
    std::string why;
    // A missing file has its own result, apart from the files below that exist but are refused.
    EXPECT_EQ(p.Load(dir / "absent.ini", &why), plat::FileRead::Missing);

    std::filesystem::create_directory(dir / "folder.ini");
    EXPECT_EQ(p.Load(dir / "folder.ini", &why), plat::FileRead::Unreadable);

    // A FIFO would block an ordinary open until someone writes to it.
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    // A regression here would hang the test instead of failing it, since nothing opens the FIFO
    // for writing.
    EXPECT_EQ(p.Load(dir / "fifo.ini", &why), plat::FileRead::Unreadable);
    EXPECT_EQ(why, "not a regular file");

    // The 8 bytes in front push the file 8 bytes over the limit. They hold a valid entry, so the
    // empty Entries() below shows that an oversized file is refused whole and not read up to the
    // limit.
    testkit::WriteFileText(dir / "huge.ini", "[S]\nK=v\n" + std::string(plat::kProfileMaxBytes, ';'));
    EXPECT_EQ(p.Load(dir / "huge.ini", &why), plat::FileRead::Unreadable);
    EXPECT_TRUE(p.Entries().empty());

    testkit::WriteFileText(dir / "good.ini", "[S]\nK=v\n");
    // The same object loads a good file after four refusals, so a failed Load leaves it usable.
    EXPECT_EQ(p.Load(dir / "good.ini", &why), plat::FileRead::Ok);
    EXPECT_EQ(*p.Find("s", "k"), "v");
}

// Points the registry at a temporary directory through the environment. The variable stays set
// after a test, but SetUp replaces it before the next one.
class Registry : public ::testing::Test {
protected:
    testkit::TempDir dir;
    void SetUp() override { setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1); }
    // Creates the folder as well as the file. A test that does not call this therefore has
    // neither, which is how the missing hive is tested.
    void WriteHive(const std::string& text) {
        std::filesystem::create_directories(dir.path() / "plinkaroo");
        testkit::WriteFileText(dir / "plinkaroo/hkcu.ini", text);
    }
};

TEST_F(Registry, TheHiveLivesInTheUsersConfigurationFolder) {
    EXPECT_EQ(plat::RegistryFilePath(), dir / "plinkaroo/hkcu.ini");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require, and the path falls back to
    // .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/path", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(plat::RegistryFilePath(), "/home/someone/.config/plinkaroo/hkcu.ini");
}

TEST_F(Registry, EnumeratesAKeysValuesInOrderWithinTheRoomGiven) {
    // Three values under the wanted key, after a different key whose value must not be listed. The
    // header is in another case than the name opened below. "LongName" plus 248 characters makes a
    // name of 256, and Data holds 254 characters.
    WriteHive(
        "[Software\\Maker\\Other]\nA=other\n"
        "[software\\maker\\GAME]\nFirst=1\nLongName" +
        std::string(248, 'n') + "=2\nData=" + std::string(254, 'd') + "\n");
    // The same object is used for a failed Open and then a good one, so a failure must not spoil
    // it.
    plat::RegistryKey key;
    EXPECT_FALSE(key.Open("Software\\Maker\\Missing"));
    ASSERT_TRUE(key.Open("Software\\Maker\\Game"));
    plat::RegValue v;
    // The arguments are the index, the longest name allowed, the room for the text, and the
    // result.
    ASSERT_EQ(key.EnumValue(0, 255, 255, &v), plat::RegResult::Ok);
    EXPECT_EQ(v.name, "First");
    EXPECT_EQ(v.text, "1");
    // A 256-character name and 254 characters of text with their NUL: each just fits or just fails.
    EXPECT_EQ(key.EnumValue(1, 256, 255, &v), plat::RegResult::Ok);
    // The two limits count differently. The name limit leaves out the NUL, so 256 characters fit
    // in 256 and fail in 255. The text limit includes it, so 254 characters need 255 and fail in
    // 254.
    EXPECT_EQ(key.EnumValue(1, 255, 255, &v), plat::RegResult::MoreData);
    EXPECT_EQ(key.EnumValue(2, 255, 255, &v), plat::RegResult::Ok);
    EXPECT_EQ(key.EnumValue(2, 255, 254, &v), plat::RegResult::MoreData);
    // The indexes 0 to 2 exist. Running off the end has its own result, so a caller can tell it
    // from a value that is too large.
    EXPECT_EQ(key.EnumValue(3, 255, 255, &v), plat::RegResult::NoMoreItems);
}

TEST_F(Registry, AMissingHiveIsNoKey) {
    // WriteHive was not called, so even the folder is absent. Open just says no, the same answer
    // as for an unknown key.
    plat::RegistryKey key;
    EXPECT_FALSE(key.Open("Software\\Maker\\Game"));
}

}  // namespace
