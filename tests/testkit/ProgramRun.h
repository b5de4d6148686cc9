// A built program run as a child in a fresh directory with the sample archives, a saved window
// mode and the first presets' bindings, so that its report holds no complaint; driven with xdotool
// and watched through its report, its window and its exit.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/plat_clock.h"
#include "src/base/KeySetting.h"
#include "src/base/SaveData.h"
#include "testkit/Files.h"
#include "testkit/Samples.h"
#include "testkit/SaveDataFile.h"
#include "testkit/TempDir.h"

namespace testkit {

struct ProgramRun : ::testing::Test {
    TempDir dir;
    pid_t pid = -1;

    void SetUp() override {
        ASSERT_TRUE(CopySamples(dir.path()));
        SaveBlock block;
        SetSaveDefaults(&block);
        uint8_t save[kSaveDataSize];
        EncodeSaveData(block, 0, save);
        WriteFileBytes("SaveData.dat", save, sizeof save);
        for (uint8_t player = 0; player < 2; ++player) ApplyKeyboardPreset(0, player);
        ApplyPadPreset(0);
        uint8_t keys[kKeySettingSize];
        EncodeKeyBindings(g_keyBindings, keys);
        WriteFileBytes("KeySetting.dat", keys, sizeof keys);
        // What the system's graphics, sound and X libraries keep is not the game's.
        WriteFileText(
            "lsan.supp",
            "leak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\n"
            "leak:libX11\nleak:libxcb\nleak:libdbus\nleak:libSDL2\nleak:libpulse\nleak:libasound\n"
            "leak:libfontconfig\n");
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Starts the program in the directory, with silent sound.
    void Start(const char* program) {
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("LSAN_OPTIONS", "suppressions=lsan.supp", 1);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // The exit code, or -1 when the program still runs after the time given.
    int ExitCode(uint32_t ms) {
        for (const uint32_t start = plat::NowMs();; plat::SleepMs(20)) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (plat::NowMs() - start >= ms) return -1;
        }
    }

    static std::string Report() { return ReadFileText("Report.txt"); }
    static bool Reported(const std::string& text) { return Report().find(text) != std::string::npos; }
    // True once the condition holds, checked every 100 ms for up to `ms`.
    template <class Condition>
    static bool Within(uint32_t ms, Condition condition) {
        for (const uint32_t start = plat::NowMs(); plat::NowMs() - start < ms; plat::SleepMs(100))
            if (condition()) return true;
        return condition();
    }
    static bool WindowShown() {
        FILE* p = popen("xdotool search --name '^Plinkaroo$' 2>/dev/null", "r");
        if (!p) return false;
        char line[64];
        const bool found = fgets(line, sizeof line, p) != nullptr;
        pclose(p);
        return found;
    }
    static void Keys(const std::string& keys) { ASSERT_EQ(std::system(("xdotool key " + keys).c_str()), 0); }
    // Opens the pause dialog and chooses "Exit Game", its second button (the first has the focus).
    static void ChooseExitGame() {
        Keys("Escape");
        plat::SleepMs(1000);
        Keys("Tab");
        plat::SleepMs(300);
        Keys("Return");
    }
};

}  // namespace testkit
