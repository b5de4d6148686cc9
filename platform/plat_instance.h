// Single-instance lock.
//
// Stands in for a named mutex that the first process holds for its life. The lock is an abstract
// Unix socket bound under the name: the kernel frees it when the process ends, however it ends.
// A second process can ask the holder to raise its window; the holder sees the request through
// PollRaiseRequest, which the window layer calls while it pumps events.
#pragma once

#include <string>

namespace plat {

enum class InstanceLock { Acquired, HeldElsewhere, Failed };

// Takes the lock of that name for the rest of the process's life.
InstanceLock AcquireInstanceLock(const std::string& name);
// From a second process: asks the holder of the lock to raise its window.
bool SignalInstanceRaise(const std::string& name);
// In the holder: true once for each raise request that arrived since the last call.
bool PollRaiseRequest();

}  // namespace plat
