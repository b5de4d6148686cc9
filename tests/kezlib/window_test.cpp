/*
 * Checks the parts of the window code that work without an open window: the placing of the client
 * rectangle on a screen and the order in which message handlers are asked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kezlib/CKezWindow.h"

namespace {

TEST(WindowRect, CentredOrPinnedToTheEdge) {
    struct Case {
        int sw, sh;
        KezRect want;
    } cases[] = {
        {1024, 768, {192, 144, 832, 624}},
        {640, 400, {0, 0, 640, 480}},
        {600, 768, {0, 144, 640, 624}},
        {641, 481, {0, 0, 640, 480}},  // integer halves: 320 - 320, 240 - 240
    };
    for (const Case& c : cases) {
        // For 1024x768, left is 512 - 320 = 192 and right is 192 + 640 = 832. For a screen 600
        // wide, 300 - 320 is negative, so left is pinned to 0 and the full width of 640 is kept,
        // past the screen's edge.
        KezRect r = KezCentredClientRect(c.sw, c.sh, 640, 480);
        EXPECT_EQ(r.left, c.want.left) << c.sw << "x" << c.sh;
        EXPECT_EQ(r.top, c.want.top) << c.sw << "x" << c.sh;
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
    }
}

// Several recorders share one log by reference, which gives the order of calls across them. The
// answer can be changed between calls.
struct Recorder : CKezMessageHandler {
    Recorder(std::vector<int>& log, int id, intptr_t answer) : log(log), id(id), answer(answer) {}
    intptr_t OnMessage(plat::WindowHandle, uint32_t, uintptr_t, intptr_t) override {
        log.push_back(id);
        return answer;
    }
    std::vector<int>& log;
    int id;
    intptr_t answer;
};

TEST(WindowHandlers, FirstNonZeroAnswerStopsTheList) {
    std::vector<int> log;
    Recorder a(log, 1, 0), b(log, 2, 7), c(log, 3, 0);
    CKezWindow window;
    window.AddHandler(&a);
    window.AddHandler(&b);
    window.AddHandler(&c);
    // The 7 from the second handler becomes the result, and the third is not asked.
    EXPECT_EQ(window.CallHandlers(nullptr, plat::WM_USER, 0, 0), 7);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    log.clear();
    b.answer = 0;
    EXPECT_EQ(window.CallHandlers(nullptr, plat::WM_USER, 0, 0), 0);  // the default processing's answer
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    window.ClearHandlers();
    log.clear();
    window.CallHandlers(nullptr, plat::WM_USER, 0, 0);
    EXPECT_TRUE(log.empty());
}

}  // namespace
