// Auto-reset events that one thread waits on together.
//
// Stands in for the system's auto-reset event objects and its wait for any of several of them.
// A set event stays signalled until one wait takes it; a wait that finds several signalled takes
// the lowest-numbered one only, so the others are still signalled for the next wait. Setting an
// event that is already signalled changes nothing. Any thread may set; waits may time out.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

class AutoResetEvents {
public:
    static constexpr int kMaxEvents = 32;
    static constexpr int kTimedOut = -1;

    // count events (1 to kMaxEvents), none signalled.
    explicit AutoResetEvents(int count);
    AutoResetEvents(const AutoResetEvents&) = delete;
    AutoResetEvents& operator=(const AutoResetEvents&) = delete;

    int Count() const { return count_; }
    void Set(int index);
    void Reset(int index);
    void ResetAll();
    bool IsSet(int index) const;
    // The index of the event taken, or kTimedOut after timeoutMs (negative: no time-out).
    int WaitAny(int64_t timeoutMs = -1);

private:
    int count_;
    uint32_t signalled_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace plat
