// The presentation object over the recording presenter: set-up and its failures, slots, presenting
// with lost displays and failed presents, the mode switch, GDI mode, release and text.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "dd16/Dd16Kit.h"
#include "platform/plat_gfx_font.h"
#include "platform/plat_present16_record.h"
#include "testkit/ReportFixture.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

using namespace dd16test;
using plat::PresentResult;

// Each test gets a fresh fixture, so the presenter's counters and the report start from nothing.
// The 700 planes make 0 to 699 the valid slots, and the slot test probes both sides of that range.
struct Dd16Test : testkit::ReportFixture {
    plat::RecordingPresenter16 presenter;  // outlives the object that presents through it
    CKezDD16 dd{700};
    DD16InitParams params;

    // The mode is written into the shared params, where it stays for later direct calls of Init.
    // The clip rectangle can be set only after Init has made the screen surface. A failing
    // ASSERT_EQ returns from this helper alone; the test that called it goes on.
    void InitScreen(int32_t fullScreen = 0) {
        params.fullScreen = fullScreen;
        ASSERT_EQ(dd.Init(&params), 0);
        const KezRect clip{0, 0, 640, 480};
        dd.SetPlaneClipRect(-1, &clip);
    }
    // The search resumes one byte after each hit, so overlapping matches would count separately.
    // An empty report gives 0.
    static int Count(const std::string& text) {
        const std::string body = ReportBody();
        int n = 0;
        for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++n;
        return n;
    }
};

TEST_F(Dd16Test, InitWithoutParametersDoesNothing) {
    // Code 4 is the answer to bad arguments here and in the plane calls. A failure while making
    // things gives 1 from Init instead.
    EXPECT_EQ(dd.Init(nullptr), 4);
    EXPECT_EQ(presenter.creations, 0);
    EXPECT_EQ(dd.GetSurface(), nullptr);
    EXPECT_EQ(ReportLines(), 0);
}

TEST_F(Dd16Test, InitMakesTheWorkSurfaceAndThePresenterInTheChosenFormat) {
    InitScreen();
    const KezSurface16* s = dd.GetSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::tie(s->width, s->height), std::make_tuple(640, 480));
    // GetPitch counts bytes: 640 pixels of 2 bytes make 1280.
    EXPECT_EQ(dd.GetPitch(), 1280);
    EXPECT_EQ(presenter.params.width, 640);
    EXPECT_EQ(presenter.params.format, plat::PixelFormat16::RGB565);
    EXPECT_EQ(dd.MakeColor(255, 255, 255), 0xFFFF);
    EXPECT_EQ(dd.HasColorKey(), 0);
    EXPECT_EQ(ReportBody(),
              "DirectDraw初期化開始\r\nハイカラーのピクセルフォーマットは ５６５ です\r\n"
              "DirectDrawの初期化正常終了\r\n");

    // Again at any time: what was made goes first.
    ASSERT_EQ(dd.Init(&params), 0);
    // The second Init gives up the first presenter before making its own, hence one release
    // against two creations.
    EXPECT_EQ(presenter.releases, 1);
    EXPECT_EQ(presenter.creations, 2);

    // The second object goes through the same recording presenter, so presenter.params now holds
    // what this object asked for.
    CKezDD16 dd555{2, KEZ_PIXEL_555};
    ASSERT_EQ(dd555.Init(&params), 0);
    EXPECT_EQ(presenter.params.format, plat::PixelFormat16::RGB555);
    // Five bits a channel fill bits 0 to 14: 0x7C00 | 0x03E0 | 0x001F = 0x7FFF, with the top bit
    // left clear.
    EXPECT_EQ(dd555.MakeColor(255, 255, 255), 0x7FFF);
    EXPECT_TRUE(Reported("ハイカラーのピクセルフォーマットは ５５５ です\r\n"));
}

TEST_F(Dd16Test, AFailedInitLeavesNothingMade) {
    // A refused creation is not counted, which is why creations is still 0 further down.
    presenter.refuseCreate = true;
    EXPECT_EQ(dd.Init(&params), 1);
    EXPECT_EQ(dd.GetSurface(), nullptr);
    EXPECT_EQ(dd.HasPresenter(), 0);
    EXPECT_TRUE(
        Reported("[dx\\GetDDErrorString(476)]:ERROR[DirectDrawCreate]:未定義のエラー状態である。\r\n"
                 "  refused by the test\r\n"));

    presenter.refuseCreate = false;
    // With the refusal lifted, a width of 0 fails at the work surface. The creation count stays 0,
    // so no presenter is left over from an attempt whose surface could not be made.
    params.width = 0;
    EXPECT_EQ(dd.Init(&params), 1);
    EXPECT_TRUE(Reported("ERROR[CreateSurface(Back)]:メソッドに渡された1つ以上のパラメータが正しくない。"));
    EXPECT_EQ(presenter.creations, 0);

    CKezDD16 unsupported{1, KEZ_PIXEL_UNSUPPORTED};
    // The width is put back so that the pixel format is the only thing left that can fail.
    params.width = 640;
    EXPECT_EQ(unsupported.Init(&params), 1);
    EXPECT_TRUE(Reported("[dx\\CKezDD16(304)]:サポート外のハイカラーフォーマットです\r\n"));
    EXPECT_EQ(unsupported.MakeColor(255, 255, 255), 0);
}

TEST_F(Dd16Test, SlotsOutsideThePlanesAreRefusedAndMinusOneIsTheScreen) {
    InitScreen();
    const ImageLoadDesc desc{nullptr, "none.keh"};
    // -1 names the screen for blits and clip rectangles, but it is no plane that could be loaded,
    // created, keyed or released. 700 is the first index past the end, and 0x10000 would turn into
    // slot 0 if it were cut to 16 bits.
    for (int slot : {-2, -1, 700, 0x10000}) {
        EXPECT_EQ(dd.LoadPlane(slot, &desc), 4) << slot;
        EXPECT_EQ(dd.CreatePlane(slot, 4, 4, 0, 0, 0, 0, 0), 4) << slot;
        EXPECT_EQ(dd.SetPlaneColorKey(slot, 0, 0, 0), 4) << slot;
        dd.ReleasePlane(slot);
    }
    EXPECT_EQ(dd.LoadPlane(0, nullptr), 4);

    ASSERT_EQ(dd.CreatePlane(699, 4, 4, 0, 0, 0, 0, 0), 0);
    FillPattern(*dd.GetPlane(699));
    // A known background shows that none of the four calls below wrote a pixel: three name slot
    // 700, the last has no entry.
    Fill(dd, kBack);
    const DrawEntry16 copy = Entry(KEZ_ENTRY_PLAIN, {0, 0, 4, 4}, {10, 10, 14, 14});
    dd.Blit(-1, 700, &copy);
    dd.Blit(700, 699, &copy);
    dd.DrawToScreen(700, &copy);
    dd.Blit(-1, 699, nullptr);
    EXPECT_EQ(At(dd, 10, 10), kBack);

    dd.Blit(-1, 699, &copy);  // plane to screen
    EXPECT_EQ(At(dd, 13, 13), P(3, 3));
    const DrawEntry16 back = Entry(KEZ_ENTRY_PLAIN, {10, 10, 14, 14}, {0, 0, 4, 4});
    // The plane is cleared first, so the pattern found in it afterwards can only have come from
    // the screen.
    Fill(*dd.GetPlane(699), 0);
    dd.Blit(699, -1, &back);  // screen to plane
    EXPECT_EQ(At(*dd.GetPlane(699), 3, 3), P(3, 3));
    // The copy moves the square 10 pixels right, so the pixel at (13, 13) arrives at (23, 13).
    const DrawEntry16 along = Entry(KEZ_ENTRY_PLAIN, {10, 10, 14, 14}, {20, 10, 24, 14});
    dd.Blit(-1, -1, &along);  // screen to screen
    EXPECT_EQ(At(dd, 23, 13), P(3, 3));

    const KezRect left{0, 0, 320, 480};
    dd.SetPlaneClipRect(-1, &left);
    dd.SetPlaneClipRect(700, &left);
    KezRect read{};
    dd.GetPlaneClipRect(-1, &read);
    EXPECT_EQ(read.right, 320);
    // Plane 699 still has the clip it got when created, its own width of 4. The call for slot 700
    // changed nothing next to it.
    dd.GetPlaneClipRect(699, &read);
    EXPECT_EQ(read.right, 4);
}

TEST_F(Dd16Test, PresentShowsTheWorkSurfaceWaitingForTheBlankOnlyInFullScreen) {
    InitScreen();
    FillPattern(dd);
    dd.Present();
    EXPECT_EQ(presenter.shown, 1);
    ASSERT_EQ(presenter.lastFrame.size(), 640u * 480u);
    // The last pixel and one near the start together catch a wrong row length as well as a short
    // copy.
    EXPECT_EQ(presenter.lastFrame[479 * 640 + 639], At(dd, 639, 479));
    EXPECT_EQ(presenter.lastFrame[1 * 640 + 2], P(2, 1));
    EXPECT_FALSE(presenter.lastVsync);

    InitScreen(1);
    dd.Present();
    EXPECT_TRUE(presenter.lastVsync);
    // GDI mode turns the wait off although the object is still in full screen.
    ASSERT_EQ(dd.SetGdiMode(1), 1);
    dd.Present();
    EXPECT_FALSE(presenter.lastVsync);
}

TEST_F(Dd16Test, ALostDisplayIsRestoredAndThatFrameIsNotShown) {
    InitScreen();
    // The list scripts the answers to coming presents; once it is used up, presents succeed.
    presenter.results = {PresentResult::Lost};
    dd.Present();
    EXPECT_EQ(presenter.restores, 1);
    EXPECT_EQ(presenter.shown, 0);
    EXPECT_TRUE(Reported("Restore Surface Start\r\nRestore Surface OK\r\n"));
    dd.Present();
    EXPECT_EQ(presenter.shown, 1);
}

TEST_F(Dd16Test, APresentGivesUpAfterTheFifthFailedRestoreAndTheNextTriesAgain) {
    InitScreen();
    presenter.results = {PresentResult::Lost};
    // Seven failures span two calls: five use up the first Present, the last two fall to the
    // second, whose third try succeeds, making 8 restores. Only one Lost was scripted, so the lost
    // state has to last from one Present to the next until a restore works.
    presenter.failingRestores = 7;
    dd.Present();
    EXPECT_EQ(presenter.restores, 5);
    EXPECT_EQ(Count("ERROR[Restore(Primary)]:未定義のエラー状態である。"), 5);
    dd.Present();  // two more fail, the third restores and drops the frame
    EXPECT_EQ(presenter.restores, 8);
    EXPECT_EQ(presenter.shown, 0);
    dd.Present();
    EXPECT_EQ(presenter.shown, 1);
}

TEST_F(Dd16Test, OtherFailuresAreTriedAgainThreeTimesThenTheFrameIsDropped) {
    InitScreen();
    presenter.results = {PresentResult::Failed, PresentResult::Ok};
    dd.Present();
    EXPECT_EQ(presenter.presents, 2);
    EXPECT_EQ(presenter.shown, 1);

    // Six failures are queued but only four are used: one try and three repeats, taking the count
    // from 2 to 6. Restores stay at 0, because only a lost display calls for one.
    presenter.results.assign(6, PresentResult::Failed);
    dd.Present();
    EXPECT_EQ(presenter.presents, 6);
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_EQ(presenter.restores, 0);
}

TEST_F(Dd16Test, TheModeSwitchKeepsEveryPlaneAsItWas) {
    InitScreen();
    const std::vector<uint16_t> pixels = {1, 2};
    const std::vector<uint8_t> file = kezpack::EncodeKeh(2, 1, pixels.data());
    testkit::WriteFileBytes("pic.keh", file.data(), file.size());
    const ImageLoadDesc desc{nullptr, "pic.keh"};
    ASSERT_EQ(dd.LoadPlane(1, &desc), 0);
    // The two flags after the size are system memory and colour key, so this plane has a black
    // key. Its fill of 5 is in no file, so reading files again could not bring it back.
    ASSERT_EQ(dd.CreatePlane(2, 3, 1, 0, 1, 0, 0, 0), 0);
    Fill(*dd.GetPlane(2), 5);
    ASSERT_EQ(dd.LoadPlane(3, &desc), 0);
    dd.ReleasePlane(3);
    const KezRect half{0, 0, 320, 480};
    dd.SetPlaneClipRect(-1, &half);

    ASSERT_EQ(dd.ToggleFullScreen(), 0);
    EXPECT_EQ(dd.IsFullScreen(), 1);
    EXPECT_EQ(presenter.params.fullScreen, 1);
    EXPECT_EQ(GridOf(*dd.GetPlane(1)), (Grid{{1, 2}}));
    EXPECT_EQ(GridOf(*dd.GetPlane(2)), (Grid{{5, 5, 5}}));
    EXPECT_EQ(dd.GetPlane(2)->HasColorKey(), 1);
    // A released plane is not loaded by the switch; it keeps its name and stays empty.
    EXPECT_EQ(dd.GetPlane(3)->GetSurface(), nullptr);
    EXPECT_STREQ(dd.GetPlane(3)->GetFileName(), "pic.keh");
    KezRect clip{};
    dd.GetPlaneClipRect(-1, &clip);
    EXPECT_EQ(clip.right, 320);
    EXPECT_TRUE(Reported("ウインドウ→フルスクリーン処理開始\r\nDirectDraw初期化開始\r\n"));
    EXPECT_TRUE(Reported("DirectDrawの初期化正常終了\r\n画面モード変更正常終了\r\n"));

    // A switch that fails leaves everything released, the stored mode the old one.
    presenter.refuseCreate = true;
    EXPECT_EQ(dd.ToggleFullScreen(), 1);
    EXPECT_TRUE(Reported("フルスクリーン→ウインドウ処理開始\r\n"));
    EXPECT_EQ(dd.HasPresenter(), 0);
    EXPECT_EQ(dd.GetSurface(), nullptr);
    EXPECT_EQ(dd.GetInitParams().fullScreen, 1);
    // The planes' pixels come through the failed switch too, although screen and presenter are
    // gone.
    EXPECT_EQ(GridOf(*dd.GetPlane(1)), (Grid{{1, 2}}));
}

TEST_F(Dd16Test, GdiModeIsAFullScreenMatter) {
    InitScreen();
    // The return value is 1 whether or not the request took effect; only GetGdiMode tells. In a
    // window the mode stays 0.
    EXPECT_EQ(dd.SetGdiMode(1), 1);
    EXPECT_EQ(dd.GetGdiMode(), 0);
    InitScreen(1);
    EXPECT_EQ(dd.SetGdiMode(1), 1);
    EXPECT_EQ(dd.GetGdiMode(), 1);
    EXPECT_EQ(dd.SetGdiMode(0), 1);
    EXPECT_EQ(dd.GetGdiMode(), 0);
}

TEST_F(Dd16Test, ReleaseAllKeepsWhatAReloadNeeds) {
    InitScreen();
    ASSERT_EQ(dd.CreatePlane(4, 2, 2, 0, 0, 0, 0, 0), 0);
    dd.ReleaseAll();
    EXPECT_EQ(dd.GetPlane(4)->GetSurface(), nullptr);
    EXPECT_EQ(dd.GetPlane(4)->IsBlank(), 1);
    EXPECT_EQ(dd.GetSurface(), nullptr);
    EXPECT_EQ(presenter.releases, 1);
    // Without a presenter Present returns without calling anything, so it may follow ReleaseAll.
    dd.Present();
    EXPECT_EQ(presenter.presents, 0);
}

TEST_F(Dd16Test, TextWritesOnlyTheGlyphsPixels) {
    InitScreen();
    Fill(dd, kBack);
    dd.DrawText(10, 20, "I", 255, 255, 255);
    const uint8_t* glyph = plat::kGfxFontGlyphs['I' - plat::kGfxFontFirst];
    // Each glyph row is one byte with the leftmost pixel in the top bit: x = 0 tests 0x80, x = 3
    // tests 0x10. Clear bits must leave the background alone.
    for (int y = 0; y < plat::kGfxFontCellHeight; ++y)
        for (int x = 0; x < plat::kGfxFontCellWidth; ++x)
            ASSERT_EQ(At(dd, 10 + x, 20 + y), (glyph[y] & (0x80 >> x)) ? 0xFFFF : kBack) << x << "," << y;
    // Counting over the whole screen also catches white written outside the character cell.
    int white = 0;
    for (const auto& row : GridOf(dd))
        for (uint16_t p : row) white += p == 0xFFFF;
    int bits = 0;
    for (int y = 0; y < plat::kGfxFontCellHeight; ++y) bits += std::popcount(glyph[y]);
    EXPECT_EQ(white, bits);

    // Held to the surface at every edge; what fits is drawn.
    dd.DrawText(-5, -4, "\x01WW", 0, 0, 255);
    // From (636, 475) only 4 columns and 5 rows lie on the surface, so most of the text is cut
    // off.
    dd.DrawText(636, 475, "WW", 0, 0, 255);
    int blue = 0;
    for (int y = 475; y < 480; ++y)
        for (int x = 636; x < 640; ++x) blue += At(dd, x, y) == 0x001F;
    EXPECT_GT(blue, 0);
}

}  // namespace
