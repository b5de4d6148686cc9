// The texture sets: every loader's (slot, image, colour key) list against the golden lists, and
// the loaders' partial loads, touches and stage backgrounds on a recording device.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/plat_gfx_record.h"
#include "src/base/GrpSystem.h"
#include "src/base/TextureSets.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

// Has to match the golden file's text exactly. Slot 116 with E_next9_0 and colour key 0 becomes
// 116, E_next9_0 and nokey, joined by tabs; any non-zero key reads as key.
std::string Line(const TextureSetEntry& e) {
    return std::to_string(e.slot) + "\t" + e.name + "\t" + (e.colorKey ? "key" : "nokey");
}

// The golden file's sections by loader name ("LoadGameTextures"), each a list of lines.
std::map<std::string, std::vector<std::string>> Golden() {
    // The path is joined from adjacent literals, so KEZ_SOURCE_DIR has to be defined as a string
    // literal.
    std::ifstream in(KEZ_SOURCE_DIR "/tests/drawfound/golden/texture_sets.txt");
    EXPECT_TRUE(in.good());
    std::map<std::string, std::vector<std::string>> sections;
    // Null until the first header, so text before it is dropped. Afterwards it points at the
    // section being filled.
    std::vector<std::string>* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        // A starts-with test: rfind from position 0 can match only there. It comes before the '#'
        // test below, which would otherwise discard headers as comments.
        if (line.rfind("## ", 0) == 0) {
            std::string name = line.substr(3);
            // Cuts the name at its parameter list. Without a bracket, find gives npos and the
            // whole name is kept. A repeated header continues its earlier section.
            current = &sections[name.substr(0, name.find('('))];
        } else if (!line.empty() && line[0] != '#' && current) {
            current->push_back(line);
        }
    }
    return sections;
}

// Keeps the set's order, so comparing the result with a golden section checks the load order as
// well as the contents.
std::vector<std::string> Lines(const TextureSet& set) {
    std::vector<std::string> out;
    for (const TextureSetEntry& e : set) out.push_back(Line(e));
    return out;
}

TEST(TextureSets, EveryLoaderAsksForTheGoldenListInOrder) {
    auto golden = Golden();
    const std::pair<const char*, TextureSet> fixed[] = {
        {"LoadGameTextures", GameTextureSet()},
        {"LoadTitleTextures", TitleTextureSet()},
        {"LoadOptionTextures", OptionTextureSet()},
        {"LoadMapTextures", MapTextureSet()},
        {"LoadAttractTextures", AttractTextureSet()},
        {"LoadFlowTextures", FlowTextureSet()},
        {"LoadCongratsTextures", CongratsTextureSet()},
        {"LoadGameOverTextures", GameOverTextureSet()},
        {"LoadSelectTextures", SelectTextureSet()},
        {"LoadChallengeResultTextures", ChallengeResultTextureSet()},
    };
    // A section absent from the golden file comes back from operator[] as an empty list and so
    // fails against a set that has entries.
    for (const auto& [name, set] : fixed) EXPECT_EQ(Lines(set), golden[name]) << name;

    // One golden section covers all these calls, so the nesting matters: character outside, letter
    // flag 0 then 1 inside.
    std::vector<std::string> opponents;
    for (int c = 0; c < 10; ++c)
        for (int letter : {0, 1})
            for (const std::string& l : Lines(NextOpponentTextureSet(c, letter))) opponents.push_back(l);
    EXPECT_EQ(opponents, golden["LoadNextOpponentTextures"]);

    std::vector<std::string> endings;
    for (int e = 0; e < kEndingCount; ++e) {
        const TextureSet set = EndingTextureSet(e);
        // The first ten endings have six pictures of their own and the later ones four, each
        // followed by the shared twelve: 18 or 16 entries.
        ASSERT_EQ(set.size(), (e < 10 ? 6u : 4u) + 12u) << e;
        // Takes only the ending's own pictures. Adding 12 to i, rather than subtracting it from
        // the unsigned size, cannot wrap below zero.
        for (size_t i = 0; i + 12 < set.size(); ++i) endings.push_back(Line(set[i]));
    }
    // The golden section lists the shared twelve once, after every ending's own pictures. The set
    // is held in a variable because both iterators below must come from the same object.
    const TextureSet first = EndingTextureSet(0);
    for (const std::string& l : Lines(TextureSet(first.end() - 12, first.end()))) endings.push_back(l);
    EXPECT_EQ(endings, golden["LoadEndingTextures"]);
}

TEST(TextureSets, SizesAndSlotsAreThoseTheScreensDrawFrom) {
    const struct {
        const char* name;
        TextureSet set;
        size_t images;
    } sets[] = {
        {"game", GameTextureSet(), 116},       {"title", TitleTextureSet(), 114},
        {"option", OptionTextureSet(), 34},    {"map", MapTextureSet(), 33},
        {"attract", AttractTextureSet(), 126}, {"flow", FlowTextureSet(), 8},
        {"congrats", CongratsTextureSet(), 9}, {"game over", GameOverTextureSet(), 30},
        {"select", SelectTextureSet(), 159},   {"challenge result", ChallengeResultTextureSet(), 10},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.set.size(), s.images);
        std::set<int> slots;
        for (const TextureSetEntry& e : s.set) {
            // insert reports false for a slot already seen. The slots are collected per set, since
            // different sets may use the same ones.
            EXPECT_TRUE(slots.insert(e.slot).second) << "slot " << e.slot << " loaded twice";
            EXPECT_GE(e.slot, 0);
            EXPECT_LT(e.slot, GRP_TEXTURE_SLOT_COUNT);
        }
    }
    std::set<int> title;
    for (const TextureSetEntry& e : TitleTextureSet()) title.insert(e.slot);
    // These nine gaps account for the whole range: slots 0-122 are 123, less 9 is 114, the number
    // of title images checked above.
    for (int empty : {52, 54, 64, 66, 72, 74, 76, 85, 86}) EXPECT_EQ(title.count(empty), 0u) << empty;
    EXPECT_EQ(*title.rbegin(), 122);
    // The in-game set fills 0-115 exactly: the stage background starts at 116.
    std::set<int> game;
    for (const TextureSetEntry& e : GameTextureSet()) game.insert(e.slot);
    EXPECT_EQ(*game.begin(), 0);
    // With 116 images, no slot used twice and the ends at 0 and 115, there is no room for a gap.
    EXPECT_EQ(*game.rbegin(), 115);
    // Character numbers and art numbers differ: character 0 has art 9, which agrees with the
    // E_next9 and E_nextj names expected in the next test.
    EXPECT_EQ(CharacterArtIndex[0], 9);
    EXPECT_EQ(CharacterArtIndex[9], 8);
}

TEST(TextureSets, TheNextOpponentAndTheEndingNameTheirPicturesByArgument) {
    const TextureSet digit = NextOpponentTextureSet(0, 0), letter = NextOpponentTextureSet(0, 1);
    ASSERT_EQ(digit.size(), 6u);
    ASSERT_EQ(letter.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(digit[i].name, "E_next9_" + std::to_string(i));
        EXPECT_EQ(letter[i].name, "E_nextj_" + std::to_string(i));
        // Slots 116-121 lie just above the in-game set, so the opponent's picture can be loaded
        // without displacing it.
        EXPECT_EQ(digit[i].slot, 116 + i);
        EXPECT_EQ(digit[i].colorKey, 0);
    }
    EXPECT_EQ(NextOpponentTextureSet(3, 1)[0].name, "E_nexta_0");
    // The values just outside 0-9 give an empty set rather than reading past the ten characters.
    for (int bad : {-1, 10}) EXPECT_TRUE(NextOpponentTextureSet(bad, 0).empty()) << bad;

    const TextureSet ending = EndingTextureSet(12);
    ASSERT_EQ(ending.size(), 16u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ending[i].name, "eddemog_" + std::to_string(i));
        EXPECT_EQ(ending[i].slot, i);
        EXPECT_EQ(ending[i].colorKey, 0);
    }
    // Position in the list and slot number part here: an ending with four pictures still puts its
    // fifth entry in slot 6.
    EXPECT_EQ(ending[4].slot, 6) << "slots 4 and 5 are left as they were";
    EXPECT_EQ(EndingTextureSet(3)[0].name, "eddemo0_0");
    for (int bad : {-1, 17}) EXPECT_TRUE(EndingTextureSet(bad).empty()) << bad;
}

// --- the loaders on a device ------------------------------------------------------------------

// Loose 4 x 4 pictures in a fresh directory, loaded with no archive, on a recording device.
struct Loaders : ::testing::Test {
    testkit::TempDir dir;
    // Being a member, the device outlives TearDown, so it is still there when GrpTerm runs.
    plat::RecordingGfxDevice device;
    void SetUp() override {
        GrpSetDataArchive(nullptr);
        ASSERT_EQ(GrpInit(nullptr, 0), 1);
    }
    // Runs even after a fatal failure in a test, so the global texture slots and the renderer do
    // not carry over into the next one.
    void TearDown() override {
        GrpReleaseAllTextures();
        GrpTerm();
    }
    // Writes the first count pictures in load order, or the whole set if count is larger. A short
    // count makes the loader meet a missing file at a known place.
    static void Write(const TextureSet& set, size_t count) {
        std::vector<uint16_t> pixels(16, 0x07E0);
        const std::vector<uint8_t> bytes = kezpack::EncodeKeh(4, 4, pixels.data());
        for (size_t i = 0; i < count && i < set.size(); ++i)
            testkit::WriteFileBytes(set[i].name + ".keh", bytes.data(), bytes.size());
    }
    // Runs the loader inside a scene, so that a touch shows as draws; returns its result.
    int InScene(int (*load)()) {
        GrpBeginScene();
        // Cleared after the scene opens, so that earlier draws are not taken for touches.
        device.draws.clear();
        const int result = load();
        GrpEndScene();
        return result;
    }
    // An empty slot holds -1. The whole table is counted, so a texture put in a slot outside the
    // set would show as well.
    static int Loaded() {
        int n = 0;
        for (int16_t t : g_grpTextureSlots) n += t >= 0;
        return n;
    }
};

TEST_F(Loaders, AMissingFifthImageLeavesFourSlotsLoadedAndNothingTouched) {
    const TextureSet set = GameTextureSet();
    Write(set, 4);
    // The loader gives up at the fifth image but keeps the four it has. Touching would come after
    // a complete load, so nothing is drawn.
    EXPECT_EQ(InScene(LoadGameTextures), 0);
    EXPECT_EQ(Loaded(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_grpTextureSlots[set[i].slot], set[i].slot);
    EXPECT_EQ(g_grpTextureSlots[set[4].slot], -1);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(Loaders, AWholeSetLoadsAndIsTouchedUnlessItIsLoadedOverARunningScreen) {
    const struct {
        const char* name;
        TextureSet set;
        int (*load)();
        bool touched;
    } cases[] = {
        {"challenge result", ChallengeResultTextureSet(), LoadChallengeResultTextures, true},
        {"game over", GameOverTextureSet(), LoadGameOverTextures, true},
        {"map", MapTextureSet(), LoadMapTextures, false},
        {"flow", FlowTextureSet(), LoadFlowTextures, false},
        {"congrats", CongratsTextureSet(), LoadCongratsTextures, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the slots left by the previous case, so that Loaded counts this set alone.
        GrpReleaseAllTextures();
        Write(c.set, c.set.size());
        EXPECT_EQ(InScene(c.load), 1);
        EXPECT_EQ(Loaded(), static_cast<int>(c.set.size()));
        // A touch is one draw per image: 10 for the challenge result, 30 for game over, none for
        // the other three.
        EXPECT_EQ(device.draws.size(), c.touched ? c.set.size() : 0u);
    }
}

// The stage loader is a plain function pointer with no context argument, so its calls are logged
// in a global that each run clears first.
std::vector<std::pair<int, int>> g_stageLoads;
int RecordStage(int position, int firstSlot) {
    // Logged before the result is decided, so the failing position 99 is recorded too.
    g_stageLoads.push_back({position, firstSlot});
    return position != 99;
}

TEST_F(Loaders, TheEndingLoadsItsStageBackgroundsTwentyFiveSlotsApart) {
    Write(EndingTextureSet(12), 16);
    const int stages[] = {5, 0, 26};
    g_stageLoads.clear();
    GrpBeginScene();
    device.draws.clear();
    EXPECT_EQ(LoadEndingTextures(12, 3, stages, RecordStage), 1);
    GrpEndScene();
    // The first background goes to slot 18 and each later one 25 higher: 18, 43, 68.
    EXPECT_EQ(g_stageLoads, (std::vector<std::pair<int, int>>{{5, 18}, {0, 43}, {26, 68}}));
    // Only the ending's own 16 pictures are touched; RecordStage loads nothing and adds no draws.
    EXPECT_EQ(device.draws.size(), 16u);
    EXPECT_EQ(g_grpTextureSlots[4], -1);

    // A background that fails ends the load there.
    const int failing[] = {1, 99, 2};
    g_stageLoads.clear();
    // Position 1 succeeds and 99 fails, so 2 is never asked for and the log holds two calls.
    EXPECT_EQ(LoadEndingTextures(12, 3, failing, RecordStage), 0);
    EXPECT_EQ(g_stageLoads.size(), 2u);
    // A stage without a loader fails, while with no stages both pointers may be null.
    EXPECT_EQ(LoadEndingTextures(12, 1, stages, nullptr), 0);
    EXPECT_EQ(LoadEndingTextures(12, 0, nullptr, nullptr), 1);
    EXPECT_EQ(LoadEndingTextures(17, 0, nullptr, nullptr), 0);
    EXPECT_EQ(LoadNextOpponentTextures(10, 0), 0);
}

}  // namespace
