/*
 * Gives the game file access and path lookup on a POSIX file system. Opening, testing, replacing
 * and removing all resolve names through NativePath, so they agree on which entry a differently
 * cased name means. An open file is one locked descriptor: reads, writes and seeks share its
 * position, and closing it gives up the lock.
 */
#include "platform/plat_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace plat {

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The file held so far must be closed first, or its descriptor and lock would leak. The
        // test above keeps self-assignment from closing the very file it should keep.
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool File::Open(const char* name, OpenMode mode, Share share) {
    Close();
    if (!name || !*name) return false;
    std::string path = NativePath(name);
    int flags = O_CLOEXEC;
    switch (mode) {
        case OpenMode::ReadExisting: flags |= O_RDONLY; break;
        // No O_TRUNC: the file is emptied only once the lock is held.
        case OpenMode::CreateTruncate: flags |= O_WRONLY | O_CREAT; break;
        case OpenMode::OpenOrCreate: flags |= O_WRONLY | O_CREAT; break;
    }
    int fd;
    // Without O_NONBLOCK a FIFO in a file's place would hold the open until a writer came.
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st;
    // Directories and devices are turned away here. F_SETFL ignores the access mode bits, so that
    // call just clears O_NONBLOCK, which was wanted only for the open.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, flags & O_ACCMODE) != 0) {
        ::close(fd);
        return false;
    }
    // LOCK_NB makes a conflicting lock fail at once instead of waiting for the other holder.
    if (flock(fd, (share == Share::Read ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (mode == OpenMode::CreateTruncate && ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    // Stored only after every check has passed, so a failed open leaves the object closed.
    fd_ = fd;
    return true;
}

bool File::Read(void* buffer, size_t n, size_t* got) {
    *got = 0;
    if (fd_ < 0) return false;
    char* p = static_cast<char*>(buffer);
    while (*got < n) {
        ssize_t r = ::read(fd_, p + *got, n - *got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // End of file: the call still succeeds, with *got below n.
        if (r == 0) break;
        *got += static_cast<size_t>(r);
    }
    return true;
}

bool File::Write(const void* buffer, size_t n, size_t* written) {
    *written = 0;
    if (fd_ < 0) return false;
    const char* p = static_cast<const char*>(buffer);
    while (*written < n) {
        // A write may accept fewer bytes than asked: after 100 of 300, the next pass writes 200
        // from offset 100.
        ssize_t r = ::write(fd_, p + *written, n - *written);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) return false;
        *written += static_cast<size_t>(r);
    }
    return true;
}

bool File::Seek(int64_t distance, int origin, int64_t* position) {
    if (fd_ < 0) return false;
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    if (whence < 0) return false;
    off_t r = ::lseek(fd_, static_cast<off_t>(distance), whence);
    if (r < 0) return false;
    if (position) *position = r;
    return true;
}

int64_t File::Size() const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

bool File::Flush() { return fd_ >= 0 && fsync(fd_) == 0; }

void File::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as an existing name.
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `component` ignoring ASCII case; empty when none.
std::string FindIgnoringCase(const std::string& dir, const std::string& component) {
    // An empty dir means a relative path has only begun, so the current directory is searched.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, component.c_str()) == 0) {
            found = e->d_name;
            // Where several entries differ only in case, the first one readdir returns wins, and
            // that order is not sorted.
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

std::string NativePath(const std::string& name) {
    std::string p = name;
    for (char& c : p)
        if (c == '\\') c = '/';
    // A path that exists as written is returned unsearched, so an exact name wins over others
    // differing only in case.
    if (p.empty() || Exists(p)) return p;

    // Walk the components, taking the exact name where it exists and a case-blind match otherwise.
    std::string out;
    size_t i = 0;
    if (p[0] == '/') {
        out = "/";
        i = 1;
    }
    bool missing = false;  // below a missing directory nothing can match any more
    // With data/map.txt on disk, "Data\MAP.TXT" has become "Data/MAP.TXT" by now; "Data" matches
    // "data", so out is "data/", and "MAP.TXT" is then looked up there, giving "data/map.txt".
    // Empty components are skipped, which folds repeated slashes into one.
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string comp = p.substr(i, j - i);
        if (!comp.empty()) {
            std::string dir = out;
            std::string candidate = dir + comp;
            if (!missing && !Exists(candidate) && comp != "." && comp != "..") {
                std::string match = FindIgnoringCase(dir, comp);
                if (!match.empty())
                    candidate = dir + match;
                else
                    missing = true;
            }
            out = candidate;
            if (j < p.size()) out += '/';
        }
        i = j + 1;
    }
    return out;
}

bool FileExists(const std::string& name) {
    struct stat st;
    // stat follows links, unlike Exists, so a link to a regular file counts and a directory does
    // not.
    return stat(NativePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    std::string source = NativePath(from);
    std::string target = NativePath(to);
    // The new content reaches the disk before the name does, so a power cut leaves one whole file.
    int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(source.c_str(), target.c_str()) != 0) return false;
    // The directory that holds the new name: "save.dat" gives ".", "/save.dat" gives "/" and
    // "data/save.dat" gives "data".
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    // Syncing the directory makes the rename itself durable. The rename is already done, so
    // trouble here does not change the result.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool RemoveFile(const std::string& name) { return ::unlink(NativePath(name).c_str()) == 0; }

std::string CurrentDirectory() {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return {};
    return buf;
}

bool SetCurrentDirectory(const std::string& dir) { return chdir(NativePath(dir).c_str()) == 0; }

std::string FullPath(const std::string& name) {
    std::string p = NativePath(name);
    if (!p.empty() && p[0] == '/') return p;
    std::string cwd = CurrentDirectory();
    if (cwd.empty()) return p;
    return cwd == "/" ? "/" + p : cwd + "/" + p;
}

std::string ProgramPath() {
    char buf[PATH_MAX];
    // readlink adds no terminator, so one byte is kept back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = '\0';
    return buf;
}

std::vector<std::string> OpticalDriveRoots() {
    std::vector<std::string> roots;
    std::ifstream mounts("/proc/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type)) continue;
        if (type != "iso9660" && type != "udf") continue;
        // /proc/mounts writes blanks in mount points as octal escapes.
        std::string decoded;
        for (size_t i = 0; i < point.size(); ++i) {
            // The bound makes sure that three characters follow. "\040" runs through 0 and 4 to
            // 32, a blank; a backslash without three octal digits is copied as it stands.
            if (point[i] == '\\' && i + 3 < point.size()) {
                int v = 0;
                bool ok = true;
                for (size_t k = 1; k <= 3; ++k) {
                    char c = point[i + k];
                    if (c < '0' || c > '7') ok = false;
                    v = v * 8 + (c - '0');
                }
                if (ok) {
                    decoded += static_cast<char>(v);
                    i += 3;
                    continue;
                }
            }
            decoded += point[i];
        }
        if (decoded.empty() || decoded.back() != '/') decoded += '/';
        roots.push_back(decoded);
    }
    return roots;
}

}  // namespace plat
