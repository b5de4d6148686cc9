// A launcher in a fresh directory: its own registry hive, a scripted level probe and a dialog
// that records what it is told and answers boxes from a script.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "setup/DxProbe.h"
#include "setup/SetupConfig.h"
#include "setup/SetupDetect.h"
#include "setup/SetupDialog.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace setuptest {

// Lets launcher code run without a window or a real level check, and records what it does. The
// launcher reaches the fakes through globals: SetUp points g_setupRun at the fixture's dialog and
// installs a probe that returns g_level and counts its calls. A test usually calls Install, which
// writes the hive and runs the detection, then acts and compares the dialog's recorded texts,
// button states and boxes. Questions take their answers from a queue that the test fills
// beforehand.
struct Box {
    bool owned;
    std::string text;
    std::string caption;
    SetupIcon icon;
    SetupButtons buttons;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "{" << (b.owned ? "owned" : "no owner") << ", \"" << b.text << "\", \"" << b.caption
               << "\", " << (b.icon == SetupIcon::Error ? "error" : "question") << ", "
               << (b.buttons == SetupButtons::Ok ? "OK" : "Yes/No") << "}";
}

class FakeDialog : public CSetupDialog {
public:
    std::string caption;
    std::string picture;
    bool pictureLoads = true;
    int initCount = 0;  // captions set: one per InitSetupDialog
    std::map<int, std::string> texts;
    std::map<int, bool> enabled;
    std::vector<Box> boxes;
    std::deque<SetupAnswer> answers;  // Yes when empty

    void SetCaption(const std::string& text) override {
        caption = text;
        ++initCount;
    }
    bool SetPicture(const std::string& name) override {
        // A load that is scripted to fail also clears the name, so a test cannot take an earlier
        // picture for the current one.
        picture = pictureLoads ? name : "";
        return pictureLoads;
    }
    void SetItemText(int id, const std::string& text) override { texts[id] = text; }
    void EnableItem(int id, bool on) override { enabled[id] = on; }
    SetupAnswer MessageBox(bool owned, const std::string& text, const std::string& cap, SetupIcon icon,
                           SetupButtons buttons) override {
        boxes.push_back({owned, text, cap, icon, buttons});
        // An OK box returns before the queue is touched, so answers lists replies to Yes/No
        // questions alone.
        if (buttons == SetupButtons::Ok) return SetupAnswer::Ok;
        if (answers.empty()) return SetupAnswer::Yes;
        SetupAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    // Enabled states of 1000, 1006, 1001, 1002.
    std::vector<bool> Buttons() {
        // Reading a map entry that was never set creates it as false, so a button the launcher has
        // not touched counts as disabled.
        return {enabled[kIdGameStart], enabled[kIdGameStart2], enabled[kIdGameInst], enabled[kIdDxInst]};
    }
};

// The probe reads this at each call, so a test may change the level after SetUp and detect again.
inline uint32_t g_level = kDxLevel7;
inline int g_probeCalls = 0;

inline void WriteExecutable(const std::string& path, const std::string& script) {
    testkit::WriteFileText(path, script);
    // Replaces the file's mode with read, write and execute for the owner, without which the
    // script could not be started.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// A 24-bit BMP whose pixel (x, y) is red x, green y, blue 7; bottom-up, or top-down when asked.
inline std::string BitmapBytes(int w, int h, bool topDown = false) {
    // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12.
    int stride = (w * 3 + 3) & ~3;
    std::string b = "BM";
    // Appends the lowest n bytes of v, low byte first, as BMP fields are stored.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += static_cast<char>(v >> (8 * i));
    };
    // The pixels start after 14 + 40 = 54 header bytes, so a 3 by 2 picture makes 54 + 12 * 2 = 78
    // bytes. A negative height marks the rows as top-down.
    le(54 + stride * h, 4), le(0, 4), le(54, 4), le(40, 4), le(w, 4), le(topDown ? -h : h, 4), le(1, 2),
        le(24, 2);
    le(0, 4), le(stride * h, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
    for (int row = 0; row < h; ++row) {
        // Bottom-up files store the last row first: with h 2, the first row written is y 1.
        int y = topDown ? row : h - 1 - row;
        std::string line;
        // The bytes of a pixel go blue, green, red.
        for (int x = 0; x < w; ++x) line += {char(7), static_cast<char>(y), static_cast<char>(x)};
        line.resize(stride, '\0');
        b += line;
    }
    return b;
}

// Waits up to five seconds for the condition.
template <typename F>
bool WaitFor(F condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Looks once more, since the condition may have come true during the last sleep.
    return condition();
}

class SetupTest : public ::testing::Test {
protected:
    testkit::TempDir dir;
    FakeDialog dialog;

    void SetUp() override {
        // Moves the configuration directory into this test's own, so the hive read is the one
        // WriteHive puts there.
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        g_setupTexts = SetupTexts{};
        g_setupState = SetupState{};
        g_setupRun = SetupRun{};
        // Has to follow the reset of g_setupRun, which would wipe the pointer.
        g_setupRun.dialog = &dialog;
        g_level = kDxLevel7;
        g_probeCalls = 0;
        // The probe captures nothing and works on globals, so it does not depend on the fixture
        // object.
        SetLevelProbe([] {
            ++g_probeCalls;
            return g_level;
        });
    }
    void TearDown() override { SetLevelProbe(nullptr); }

    // The hive with one key and its values, in order.
    void WriteHive(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values) {
        std::filesystem::create_directories(dir.path() / "plinkaroo");
        // The key goes in brackets on the first line, then one name=data line for each value.
        std::string text = "[" + key + "]\n";
        for (auto& [name, data] : values) text += name + "=" + data + "\n";
        testkit::WriteFileText(dir / "plinkaroo/hkcu.ini", text);
    }

    // Installed in `installDir` (made if missing) at the level given, texts from the standard set.
    void Install(const std::string& installDir, uint32_t level) {
        std::filesystem::create_directories(installDir);
        WriteHive("Software\\Test\\Game", {{"InstallDir", installDir}});
        g_level = level;
        g_setupTexts.subKeyName = "Software\\Test\\Game";
        g_setupTexts.infoName = "InstallDir";
        // Detection comes last: the hive, the level and the names to look up must be in place
        // before it runs.
        DetectInstallState();
    }

    // The child's handle is let go by the launcher's own polling, so the condition polls before it
    // looks. False means that the child was still held when the time ran out.
    bool PollUntilChildEnds() {
        return WaitFor([] {
            PollChildProcess();
            return !g_setupRun.child.IsHeld();
        });
    }
};

}  // namespace setuptest
