/*
 * Reads a regular file whole into a string under a size limit. The checks run on the opened
 * descriptor, not on the path, so type, size and content belong to the same file. Once the open
 * has succeeded, a failure clears ok and falls through to the single close at the end.
 */
#include "platform/plat_readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace plat {

FileRead ReadSmallFile(const std::string& path, size_t maxBytes, std::string* out, std::string* why) {
    out->clear();
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Copied at once, since building the message may change errno before it is compared with
        // ENOENT.
        int error = errno;
        if (why) *why = std::strerror(error);
        return error == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    }
    auto tooLarge = [&] {
        if (why) *why = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    };
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        if (why) *why = "not a regular file";
        ok = false;
    }
    if (ok && static_cast<unsigned long long>(st.st_size) > maxBytes) ok = tooLarge();
    if (ok) {
        // One byte more than fstat said, to notice a file that grew meanwhile.
        size_t got = 0;
        out->resize(static_cast<size_t>(st.st_size) + 1);
        while (ok && got <= maxBytes) {
            // A 10-byte file starts with 11 bytes of room; if all 11 fill, it doubles to 22,
            // capped at maxBytes + 1. Some room is thus left at each read, so a result of 0 means
            // the end of the file.
            if (got == out->size()) out->resize(std::min(out->size() * 2, maxBytes + 1));
            ssize_t r = ::read(fd, out->data() + got, out->size() - got);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                if (why) *why = std::strerror(errno);
                ok = false;
            }
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        if (ok && got > maxBytes) ok = tooLarge();
        out->resize(ok ? got : 0);
    }
    ::close(fd);
    return ok ? FileRead::Ok : FileRead::Unreadable;
}

}  // namespace plat
