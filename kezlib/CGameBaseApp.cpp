#include "kezlib/CGameBaseApp.h"

#include <cstdio>

#include "platform/plat_clock.h"

namespace {

// Process-wide, as one frame-paced application runs per process.
struct Pacing {
    uint32_t mark = 0;      // clock at the end of the previous step
    int32_t workRate = 0;   // updates a second the work alone would allow
    int32_t lastElapsed = 0;
    int32_t lastSleep = 0;
} g_pacing;

// Clock readings are compared by wrapping difference, so a clock past 2^31 ms cannot turn a
// step into a sleep of weeks; a difference too large for int32 counts as the largest one.
int32_t Elapsed(uint32_t now, uint32_t mark) {
    uint32_t d = now - mark;
    return d > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(d);
}

int32_t RateOver(int32_t updates, int32_t elapsed) { return elapsed > 0 ? updates * 1000 / elapsed : 1000; }

}  // namespace

void CGameBaseApp::ResetPacing() { g_pacing = Pacing{}; }

int8_t CGameBaseApp::NextSkipLevel(int8_t level, int32_t target, int32_t m) {
    switch (level) {
        case 0: return target - m > 4 ? 1 : 0;
        case 1:
            if (target - m / 2 <= 4) return 0;
            return target - m > 4 ? 2 : 1;
        case 2:
            if (target - m * static_cast<double>(0.6666667f) <= 4.0) return 1;
            return target - m > 4 ? 3 : 2;
        default: return target - m * 0.75 <= 4.0 ? 2 : 3;
    }
}

int32_t CGameBaseApp::NextSleepCorrection(int32_t correction, int32_t shownRate, int32_t target) {
    // Bounded to one frame's time either way: unbounded, a long slow spell wound it so far that
    // the game then ran several times too fast for about as long again.
    const int32_t bound = (1000 + target - 1) / target;
    if (static_cast<uint32_t>(shownRate) < static_cast<uint32_t>(target - 3)) return correction > -bound ? correction - 1 : correction;
    if (static_cast<uint32_t>(shownRate) > static_cast<uint32_t>(target + 3)) return correction < bound ? correction + 1 : correction;
    return correction;
}

intptr_t CGameBaseApp::OnMessage(plat::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case plat::WM_DESTROY: plat::PostQuitMessage(0); break;
        case plat::WM_ACTIVATE: active_ = ((wParam >> 16) & 0xFFFF) == 0 ? 1 : 0; break;
        case plat::WM_ACTIVATEAPP: active_ = wParam != 0 ? 1 : 0; break;
        default: break;
    }
    return 0;
}

bool CGameBaseApp::Create() {
    KezWindowParams params;
    params.mode = 0;
    params.width = 640;
    params.height = 480;
    params.className = "GameBaseApp";
    params.title = "Game";
    Configure(params);
    if (!window_.Create(params)) return false;
    active_ = 1;
    window_.AddHandler(this);
    return Init();
}

void CGameBaseApp::Destroy() {
    Uninit();
    window_.Destroy();
    window_.ClearHandlers();
}

void CGameBaseApp::DrawFps() {
    static const char* const kLevels[] = {"1/1", "1/2", "1/3", "1/4"};
    if (!window_.GetHandle()) return;
    char text[64];
    std::snprintf(text, sizeof text, "FPS:%2d,%s,%2d", shownRate_, kLevels[skipLevel_ & 3], sleepCorrection_);
    plat::DrawWindowText(window_.GetHandle(), 0, 0, text);
}

int32_t CGameBaseApp::Idle() {
    if (!active_) {
        plat::SleepMs(100);
        return 0;
    }
    const int32_t target = targetRate_;
    const int8_t level = skipLevel_;
    skipLevel_ = NextSkipLevel(level, target, g_pacing.workRate);
    if (skipLevel_ != level) sleepCorrection_ = 0;

    const int32_t updates = skipLevel_ + 1;
    for (int32_t i = 0; i < updates; ++i) {
        uint8_t result = Update(i == updates - 1);
        if (result) return result;
    }
    Draw();

    int32_t elapsed = Elapsed(plat::NowMs(), g_pacing.mark);
    g_pacing.workRate = RateOver(updates, elapsed);
    shownRate_ = g_pacing.workRate;

    elapsed = Elapsed(plat::NowMs(), g_pacing.mark);
    const double frameMs = 1000.0 / target;
    // Computed in floating point and truncated; bounded so that a huge elapsed time cannot
    // overflow the conversion.
    double sleep = frameMs * updates + 0.5 - elapsed;
    if (sleep < -1e6) sleep = -1e6;
    int32_t s = static_cast<int32_t>(sleep);
    g_pacing.lastElapsed = elapsed;
    g_pacing.lastSleep = s;
    if (s + sleepCorrection_ > 0) plat::SleepMs(static_cast<uint32_t>(s + sleepCorrection_));

    elapsed = Elapsed(plat::NowMs(), g_pacing.mark);
    shownRate_ = RateOver(updates, elapsed);

    sleepCorrection_ = NextSleepCorrection(sleepCorrection_, shownRate_, target);
    g_pacing.mark = plat::NowMs();
    return 0;
}
