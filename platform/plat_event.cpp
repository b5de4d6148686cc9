/*
 * Keeps up to 32 auto-reset events as bits of one word behind a mutex; setting raises a bit and
 * wakes the waiters, and a wait claims the lowest raised bit.
 */
#include "platform/plat_event.h"

#include <algorithm>
#include <bit>
#include <chrono>

namespace plat {

AutoResetEvents::AutoResetEvents(int count) : count_(std::clamp(count, 1, kMaxEvents)) {}

void AutoResetEvents::Set(int index) {
    if (index < 0 || index >= count_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ |= 1u << index;
    }
    changed_.notify_all();
}

void AutoResetEvents::Reset(int index) {
    if (index < 0 || index >= count_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ &= ~(1u << index);
}

void AutoResetEvents::ResetAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = 0;
}

bool AutoResetEvents::IsSet(int index) const {
    if (index < 0 || index >= count_) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return (signalled_ >> index) & 1;
}

int AutoResetEvents::WaitAny(int64_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto any = [this] { return signalled_ != 0; };
    if (timeoutMs < 0) {
        changed_.wait(lock, any);
    } else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), any)) {
        return kTimedOut;
    }
    // The wait ended with a bit raised, so the index is below 32. With events 1 and 3 set the word
    // is binary 1010: 1 is returned and 3 stays set.
    int index = std::countr_zero(signalled_);
    signalled_ &= ~(1u << index);
    return index;
}

}  // namespace plat
