// Millisecond clock and sleep.
//
// Stands in for the system's millisecond tick count, its sleep and the multimedia timer
// resolution calls. The clock is 32 bits wide and wraps; callers use differences only. It counts
// from the start of the process, so it reads small numbers for the first 49 days of a run.
// A scripted clock replaces the system clock in tests: time moves only when the test, or a sleep
// on it, moves it.
#pragma once

#include <cstdint>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

// The clock the program reads: the system clock unless a test installed another.
Clock& CurrentClock();
// Installs a clock (null restores the system clock); returns the one it replaces.
Clock* SetClock(Clock* clock);

inline uint32_t NowMs() { return CurrentClock().NowMs(); }
inline void SleepMs(uint32_t ms) { CurrentClock().SleepMs(ms); }

// The finest timer period the system offers, in milliseconds; 0 when it cannot say.
uint32_t TimerMinimumPeriod();
// Asks for sleeps and clock readings of that precision until the matching End call.
bool TimerBeginPeriod(uint32_t ms);
void TimerEndPeriod(uint32_t ms);

// Time that passes only when told to. Each sleep advances it by the time slept; a hook may add
// work time to every reading so that tests can model slow updates.
class ScriptedClock : public Clock {
public:
    explicit ScriptedClock(uint32_t start = 0) : now_(start) {}
    uint32_t NowMs() override { return now_; }
    void SleepMs(uint32_t ms) override {
        now_ += ms;
        slept_ += ms;
        ++sleeps_;
        lastSleep_ = ms;
    }
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }
    uint64_t TotalSlept() const { return slept_; }
    int Sleeps() const { return sleeps_; }
    uint32_t LastSleep() const { return lastSleep_; }

private:
    uint32_t now_;
    uint64_t slept_ = 0;
    int sleeps_ = 0;
    uint32_t lastSleep_ = 0;
};

}  // namespace plat
