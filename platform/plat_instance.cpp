/*
 * Holder and second process derive the same socket address from the name through MakeAddress.
 * Binding it is the lock, and datagrams sent to it are the raise requests, so one socket serves
 * both purposes.
 */
#include "platform/plat_instance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>

namespace plat {

namespace {

int g_lockSocket = -1;

// Abstract socket names hold at most 107 bytes; a longer name is shortened to a digest of itself.
socklen_t MakeAddress(const std::string& name, sockaddr_un* addr) {
    // Zeroing leaves sun_path[0] at 0, which marks the name as abstract; the key starts at byte 1.
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    std::string key = "kez-instance:" + name;
    const size_t room = sizeof addr->sun_path - 1;
    if (key.size() > room) {
        size_t h = std::hash<std::string>{}(key);
        // At most 13 + 20 + 1 + 60 = 94 bytes, so it fits in the 107.
        key = "kez-instance:" + std::to_string(h) + ":" + key.substr(key.size() - 60);
    }
    std::memcpy(addr->sun_path + 1, key.data(), key.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + key.size());
}

}  // namespace

InstanceLock AcquireInstanceLock(const std::string& name) {
    if (g_lockSocket >= 0) return InstanceLock::Acquired;
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return InstanceLock::Failed;
    sockaddr_un addr;
    socklen_t len = MakeAddress(name, &addr);
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        // Saved first because close may overwrite errno.
        int err = errno;
        close(s);
        return err == EADDRINUSE ? InstanceLock::HeldElsewhere : InstanceLock::Failed;
    }
    g_lockSocket = s;
    return InstanceLock::Acquired;
}

bool SignalInstanceRaise(const std::string& name) {
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_un addr;
    socklen_t len = MakeAddress(name, &addr);
    static const char msg[] = "raise";
    // Fails when no socket is bound under the name.
    bool ok = sendto(s, msg, sizeof msg - 1, 0, reinterpret_cast<sockaddr*>(&addr), len) >= 0;
    close(s);
    return ok;
}

bool PollRaiseRequest() {
    if (g_lockSocket < 0) return false;
    bool any = false;
    char buf[16];
    while (recv(g_lockSocket, buf, sizeof buf, 0) > 0) any = true;
    return any;
}

}  // namespace plat
