// The launcher's dialog window over the dialog host, driven by a script in place of a person.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/plat_debug.h"
#include "platform/plat_dialog_script.h"
#include "platform/plat_keys.h"
#include "setup/SetupFixture.h"
#include "setup/SetupWindow.h"

namespace setuptest {
namespace {

class SetupWindowTest : public SetupTest {
protected:
    // Optional, so that it is made after the base set-up and a test can drop it to run without a
    // scripted dialog.
    std::optional<plat::DialogScript> script;

    void SetUp() override {
        SetupTest::SetUp();
        script.emplace();
        // Every box is answered Yes, as a person agreeing to what the launcher asks.
        previousHook =
            plat::SetMessageBoxHook([](const char*, const char*, plat::BoxKind, plat::BoxButtons buttons) {
                // Yes is given just to a box that offers Yes and No; every other kind of box gets
                // Ok.
                return buttons == plat::BoxButtons::YesNo ? plat::BoxAnswer::Yes : plat::BoxAnswer::Ok;
            });
        // The runtime installer is the command "true", which ends at once, so the timer test has a
        // real child process to watch but hardly waits for it.
        testkit::WriteFileText(
            "GameSetupE.ini",
            "[Title]\nName=Launcher\n[Grp]\nName=picture.bmp\n"
            "[File]\nGameExe=play.sh\nDXInstExe=true\n"
            "[Reg]\nSubKeyName=Software\\Test\\Game\nInfoName=InstallDir\n"
            "[Button]\nGameStart=Play\nGameStart2=Play 2\nGameInst=Install\nDXInst=Runtime\n"
            "[Mes]\nDXInstK=Sure?\nGameInstalled=ready\nDXInstalled=here\n");
        testkit::WriteFileText("picture.bmp", BitmapBytes(3, 2));
        std::filesystem::create_directories(dir / "game");
        WriteHive("Software\\Test\\Game", {{"InstallDir", dir / "game"}});
        // The script touches a relative path, so finding "played" inside the game directory also
        // shows that the launcher started it with that directory as the current one.
        WriteExecutable(dir / "game/play.sh", "#!/bin/sh\ntouch played\n");
    }

    void TearDown() override {
        plat::SetMessageBoxHook(previousHook);
        SetupTest::TearDown();
    }
    plat::MessageBoxHook previousHook = nullptr;

    // The id must belong to a control of this dialog, because the index found for it is used
    // unchecked.
    static const plat::Dialog::Item& Item(plat::Dialog& d, int id) {
        return d.Items()[static_cast<size_t>(d.IndexOf(id))];
    }
};

TEST_F(SetupWindowTest, ShowsTheDetectionAndStartsTheGameFromTheFirstButton) {
    // The steps are registered before the dialog is opened and run while RunSetupDialog is
    // working, so the checks after that call see the state once the dialog has closed.
    script->Add([&](plat::Dialog& d) {
        EXPECT_EQ(d.Caption(), "Launcher");
        EXPECT_EQ(Item(d, kIdGameStart).text, "Play");
        EXPECT_EQ(Item(d, kIdGameStart2).text, "Play 2");
        EXPECT_EQ(Item(d, kIdGameState).text, "ready");
        EXPECT_EQ(Item(d, kIdDxState).text, "DirectX 7 here");
        EXPECT_FALSE(Item(d, kIdGameInst).enabled);
        const plat::Dialog::Item& picture = Item(d, kIdPicture);
        // These two sizes are asserted, not just expected, because the pixels read below, up to
        // index 5, exist only in a picture of 3 * 2 = 6 pixels.
        ASSERT_EQ(picture.imageWidth, 3);
        ASSERT_EQ(picture.imageHeight, 2);
        EXPECT_EQ(picture.image[0], 0xFF000007u);
        EXPECT_EQ(picture.image[5], 0xFF020107u);
        // Tab runs 1000, 1002, 1006 (1001 is disabled) and round again.
        EXPECT_EQ(d.GetFocus(), kIdGameStart);
        int order[4];
        for (int& id : order) {
            // Starting from 1000, the four presses give 1002, 1006, 1000 and 1002, so the wrap is
            // passed and the round begins again.
            d.PressKey(plat::VK_TAB, false);
            id = d.GetFocus();
        }
        EXPECT_EQ(std::vector<int>(order, order + 4),
                  (std::vector<int>{kIdDxInst, kIdGameStart2, kIdGameStart, kIdDxInst}));
        d.Click(kIdGameStart);
        EXPECT_TRUE(d.Ended());
    });
    LoadSetupIni();
    DetectInstallState();
    EXPECT_EQ(RunSetupDialog(), 0);
    // The game runs as a process of its own and may create its file after the dialog has returned,
    // so the test has to poll for it.
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "game/played"); }));
    EXPECT_EQ(g_setupRun.dialog, nullptr);
}

TEST_F(SetupWindowTest, TheTimerWatchesTheRuntimeInstallerAndEscapeLeaves) {
    script->Add([&](plat::Dialog& d) {
        // The level changes before the click, as if the installer had raised it. The text still
        // shows the old level until the launcher detects again after the child ends.
        g_level = kDxLevel8;
        d.Click(kIdDxInst);
        EXPECT_FALSE(d.Ended());
        EXPECT_FALSE(Item(d, kIdGameStart).enabled);
        EXPECT_FALSE(Item(d, kIdDxInst).enabled);
        uint32_t now = 0;
        // Each try moves the dialog's clock on by one poll period, so the timer falls due every
        // time, while the real child needs real time to end. The handle being let go shows that
        // the timer saw the end.
        EXPECT_TRUE(WaitFor([&] {
            d.RunTimers(now += kSetupPollMs);
            return !g_setupRun.child.IsHeld();
        }));
        // The new detection shows.
        EXPECT_TRUE(Item(d, kIdGameStart).enabled);
        // The runtime's button was enabled at level 7, as the tab order in the test above shows.
        // It stays disabled here because the new detection finds level 8.
        EXPECT_FALSE(Item(d, kIdDxInst).enabled);
        EXPECT_EQ(Item(d, kIdDxState).text, "DirectX 8  here");
        d.PressKey(plat::VK_ESCAPE, false);
        EXPECT_TRUE(d.Ended());
    });
    EXPECT_EQ(SetupMain(), 0);
    // Leaving with Escape also gives 0, so the missing file is what tells this ending from a
    // started game.
    EXPECT_FALSE(std::filesystem::exists(dir / "game/played"));
}

TEST_F(SetupWindowTest, APictureThatIsNotABitmapLeavesTheControlEmpty) {
    // The text begins with the two-letter mark of a bitmap, so checking the mark alone would not
    // be enough to refuse it.
    testkit::WriteFileText("picture.bmp", "BM not really");
    script->Add([&](plat::Dialog& d) {
        EXPECT_TRUE(Item(d, kIdPicture).image.empty());
        d.Command(kIdCancel);
    });
    EXPECT_EQ(SetupMain(), 0);
}

TEST_F(SetupWindowTest, WithoutADisplayTheDialogIsNotShownAndSetupEndsWithMinusOne) {
    // With the script gone nothing answers for the dialog host, and the failure to show the dialog
    // comes back as the result of SetupMain.
    script.reset();
    EXPECT_EQ(SetupMain(), -1);
}

}  // namespace
}  // namespace setuptest
