/*
 * Supplies the process-wide clock: the system's monotonic one unless SetClock has installed
 * another. Readings count from the first use of the system clock object, which records its origin
 * when built.
 */
#include "platform/plat_clock.h"

#include <time.h>

#include <cerrno>

namespace plat {

namespace {

uint64_t MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

class SystemClock : public Clock {
public:
    SystemClock() : origin_(MonotonicMs()) {}
    uint32_t NowMs() override { return static_cast<uint32_t>(MonotonicMs() - origin_); }
    void SleepMs(uint32_t ms) override {
        timespec want{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // nanosleep writes the unslept time back into want, so a sleep interrupted by a signal
        // continues with the remainder.
        while (nanosleep(&want, &want) != 0 && errno == EINTR) {
        }
    }

private:
    uint64_t origin_;
};

SystemClock& System() {
    static SystemClock clock;
    return clock;
}

Clock* g_clock = nullptr;

}  // namespace

Clock& CurrentClock() { return g_clock ? *g_clock : System(); }

Clock* SetClock(Clock* clock) {
    // Gives the system clock instead of null, so callers can always use the result.
    Clock* old = g_clock ? g_clock : &System();
    g_clock = clock;
    return old;
}

// nanosleep and CLOCK_MONOTONIC are already finer than a millisecond here.
uint32_t TimerMinimumPeriod() { return 1; }
bool TimerBeginPeriod(uint32_t) { return true; }
void TimerEndPeriod(uint32_t) {}

}  // namespace plat
