// The display probe against the display there is (the test run gives it a virtual one), against
// SDL's display-less driver and against no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "setup/DisplayProbe.h"

namespace {

uint32_t ProbeHere(std::vector<uint32_t>* announced, std::string* debug) {
    ProbeHooks hooks;
    hooks.beforeTest = [announced](uint32_t level) { announced->push_back(level); };
    hooks.debugOut = [debug](const char* text) { *debug += text; };
    return ProbeDisplayLevel(hooks);
}

TEST(DisplayProbe, ADisplayWithOpenGLGivesWhatBothGamesNeed) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    std::vector<uint32_t> announced;
    std::string debug;
    uint32_t level = ProbeHere(&announced, &debug);
    ASSERT_GE(level, kDxLevel7) << debug;
    EXPECT_EQ(announced, (std::vector<uint32_t>{kDxLevelNone, kDxLevel3, kDxLevel6, kDxLevel7}));
    // A software rasteriser ends it one short of the newest level, and the device says why.
    if (level == kDxLevel7) {
        EXPECT_FALSE(debug.empty());
    }
    // The same in the child, with the program itself.
    EXPECT_EQ(ProbeDisplayLevelInChild(SETUP_PROGRAM, kProbeTimeLimitMs), level);
}

TEST(DisplayProbe, SdlsDriverWithoutADisplayStartsVideoButHasNoOpenGL) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<uint32_t> announced;
    std::string debug;
    EXPECT_EQ(ProbeHere(&announced, &debug), kDxLevel3);
    EXPECT_EQ(announced, (std::vector<uint32_t>{kDxLevelNone, kDxLevel3}));
    EXPECT_EQ(debug.rfind("Couldn't create the 3D device\n", 0), 0u) << debug;
}

TEST(DisplayProbe, NoDisplayIsNoLevel) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_EQ(ProbeDisplayLevelInChild(SETUP_PROGRAM, kProbeTimeLimitMs), kDxLevelNone);
    std::vector<uint32_t> announced;
    std::string debug;
    EXPECT_EQ(ProbeHere(&announced, &debug), kDxLevelNone);
    EXPECT_EQ(announced, std::vector<uint32_t>{kDxLevelNone});
    EXPECT_EQ(debug.rfind("Couldn't start video\n", 0), 0u) << debug;
}

}  // namespace
