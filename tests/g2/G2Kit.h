// The 16-bit front end over the recording presenter: set up in a fresh directory with its own
// report, and read back through the work surface and the planes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/plat_present16_record.h"
#include "src/dd16/GrpSystem16.h"
#include "testkit/ReportFixture.h"

namespace g2test {

struct FrontEnd16 : testkit::ReportFixture {
    plat::RecordingPresenter16 presenter;  // outlives the presentation's use of it

    void SetUp() override {
        ReportFixture::SetUp();
        ASSERT_EQ(GrpInit(nullptr, 0), 1);
        g_grpDrawSkip = 0;
    }
    void TearDown() override {
        GrpTerm();
        ReportFixture::TearDown();
    }

    static const KezSurface16& Screen() { return *GrpPresentation().GetSurface(); }
    static uint16_t At(const KezSurface16& s, int x, int y) {
        return s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.pitch) + static_cast<size_t>(x)];
    }
    static uint16_t ScreenAt(int x, int y) { return At(Screen(), x, y); }
    // Pixels of the value in the rectangle of the screen.
    static int CountOnScreen(uint16_t value, KezRect r = {0, 0, 640, 480}) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += ScreenAt(x, y) == value;
        return n;
    }
    static void FillScreen(uint16_t value) { KezFillSurface16(Screen(), {0, 0, 640, 480}, value); }
    // A blank plane of that size filled with the value (keyed on black when asked).
    static const KezSurface16& Plane(int slot, int width, int height, uint16_t value, int colorKey = 0) {
        EXPECT_EQ(GrpCreatePlane(slot, width, height, colorKey), 1);
        const KezSurface16& s = *GrpPresentation().GetPlane(slot)->GetSurface();
        KezFillSurface16(s, {0, 0, width, height}, value);
        return s;
    }
    // The whole frame: cleared, flushed, shown.
    static void DrawFrame() {
        GrpBeginScene();
        GrpFlushOrder();
        GrpEndScene();
        GrpPresent();
    }
};

}  // namespace g2test
