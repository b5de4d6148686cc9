#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "kezlib/CCGDat.h"
#include "kezlib/KezArc.h"
#include "testkit/Files.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"
#include "tools/sampledata/SampleData.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The archives the build wrote with the generator program.
TEST(SampleDataTest, WritesArchivesWhoseEveryEntryIsReachableAndEveryPictureDecodes) {
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::CopySamples());
    std::vector<std::string> generators = sampledata::GeneratorNames();
    EXPECT_TRUE(std::is_sorted(generators.begin(), generators.end()));

    for (const char* file : {"Plink.kez", "PlinkBGM.kez"}) {
        KezArc arc;
        ASSERT_EQ(arc.Open(file), 1) << file;
        for (uint32_t i = 0; i < arc.GetCount(); ++i) {
            const char* name = arc.GetEntry(i)->name;
            EXPECT_EQ(arc.Find(name), static_cast<int>(i)) << name;
            if (!EndsWith(name, ".keh")) continue;
            CCGDat image;
            EXPECT_EQ(image.Load(&arc, name), 0) << name;
        }
    }

    // The logo scene's six pieces, in the full-screen layout.
    KezArc data;
    ASSERT_EQ(data.Open("Plink.kez"), 1);
    for (int piece = 0; piece < 6; ++piece) {
        CCGDat image;
        std::string name = "logo00_" + std::to_string(piece) + ".keh";
        ASSERT_EQ(image.Load(&data, name.c_str()), 0) << name;
        EXPECT_EQ(image.GetWidth(), piece % 3 == 2 ? 128 : 256) << name;
        EXPECT_EQ(image.GetHeight(), 256) << name;
    }
}

// A run in this process against the run of the program that the build made: two runs, in two
// processes with their own addresses.
TEST(SampleDataTest, EveryRunGivesTheSameBytes) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData("run", &error)) << error;  // a folder it makes
    for (const char* file : {"Plink.kez", "PlinkBGM.kez"}) {
        const std::vector<unsigned char> here = testkit::ReadFileBytes(std::string("run/") + file);
        const std::vector<unsigned char> built = testkit::ReadFileBytes(testkit::SamplePath(file));
        ASSERT_FALSE(here.empty()) << file;
        EXPECT_EQ(here.size(), built.size()) << file;
        const auto differs = std::mismatch(here.begin(), here.end(), built.begin(), built.end()).first;
        EXPECT_EQ(differs - here.begin(), static_cast<std::ptrdiff_t>(here.size()))
            << file << ": the first byte that differs";
    }
}

TEST(SampleDataTest, EntriesTheGameCouldNotReachFailTheRun) {
    sampledata::SampleSet set;
    set.SetGenerator("test");
    sampledata::Picture one(1, 1, {1, 2, 3});
    set.AddImage("title", one);
    set.AddData("TITLE.KEH", {1});        // differs only in case
    set.AddData("e\\demoq0_E.pat", {2});  // a path, not a base name
    set.AddData(std::string(32, 'x'), {3});
    set.AddMusic("title.keh", {4});  // the other archive: allowed
    set.AddImage("empty", sampledata::Picture(0, 4));
    ASSERT_EQ(set.Errors().size(), 4u);
    for (const std::string& e : set.Errors()) EXPECT_EQ(e.rfind("generator test: ", 0), 0u) << e;
    EXPECT_NE(set.Errors()[0].find("TITLE.KEH"), std::string::npos);
    EXPECT_EQ(set.Data().size(), 1u);
    EXPECT_EQ(set.Music().size(), 1u);
}

}  // namespace
