/*
 * Checks a set of auto-reset events within one thread and across two: repeated signals do not add
 * up, WaitAny takes the lowest signalled index and clears that one alone, and indexes outside the
 * set are ignored.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/plat_event.h"

namespace {

TEST(AutoResetEvents, WaitTakesTheLowestSignalledOnly) {
    plat::AutoResetEvents events(3);
    EXPECT_EQ(events.WaitAny(0), plat::AutoResetEvents::kTimedOut);
    events.Set(2);
    events.Set(1);
    events.Set(1);  // already signalled: still one signal
    EXPECT_EQ(events.WaitAny(0), 1);
    EXPECT_EQ(events.WaitAny(0), 2);
    EXPECT_EQ(events.WaitAny(10), plat::AutoResetEvents::kTimedOut);
    events.Set(7);  // out of range: ignored
    events.Set(-1);
    EXPECT_EQ(events.WaitAny(0), plat::AutoResetEvents::kTimedOut);
    events.Set(0);
    events.ResetAll();
    EXPECT_FALSE(events.IsSet(0));
}

TEST(AutoResetEvents, ASetFromAnotherThreadWakesTheWaiter) {
    plat::AutoResetEvents events(3);
    std::thread setter([&] { events.Set(2); });
    // Either thread order passes: a Set made before the wait stays signalled until WaitAny takes
    // it.
    EXPECT_EQ(events.WaitAny(), 2);
    setter.join();
    EXPECT_FALSE(events.IsSet(2));
}

}  // namespace
