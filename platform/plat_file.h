// Files, paths and drives.
//
// Stands in for the system's file calls. Names come from the game with "\" separators and the
// case-blind matching of its original file system: NativePath maps them onto this one ("\" becomes
// "/", and a path component that does not exist exactly is matched ignoring ASCII case).
// Opens are exclusive by default: while one File holds a name, every other exclusive open of it,
// in this process or another, fails (an flock on the open file). Shared opens for reading may
// coexist with each other but not with an exclusive one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class OpenMode {
    ReadExisting,    // read a file that exists
    CreateTruncate,  // write; create the file or empty it
    OpenOrCreate,    // write; keep the content or create the file; position 0
};
enum class Share { Exclusive, Read };

class File {
public:
    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    File& operator=(File&& other) noexcept;

    bool Open(const char* name, OpenMode mode, Share share = Share::Exclusive);
    bool IsOpen() const { return fd_ >= 0; }
    // Reads up to n bytes; *got receives what arrived. False only when the system read failed.
    bool Read(void* buffer, size_t n, size_t* got);
    // Writes n bytes; *written receives what was written. False when the system write failed.
    bool Write(const void* buffer, size_t n, size_t* written);
    // origin 0 from the start, 1 from the current position, 2 from the end.
    bool Seek(int64_t distance, int origin, int64_t* position = nullptr);
    int64_t Size() const;  // -1 on failure
    bool Flush();          // data on the disk before a rename
    void Close();

private:
    int fd_ = -1;
};

// The name as a path of this file system (see above). Names that do not exist yet keep the case
// they were given in the components that do not match anything.
std::string NativePath(const std::string& name);
bool FileExists(const std::string& name);
// Replaces `to` with `from` in one step: a reader sees the old file or the new one, never a mix.
bool ReplaceFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& name);
// The absolute path of the name (which need not exist), "/" separated.
std::string FullPath(const std::string& name);
std::string CurrentDirectory();
bool SetCurrentDirectory(const std::string& dir);
// The absolute path of the running program file.
std::string ProgramPath();
// Mount points of optical media (iso9660 and udf), each ending with "/"; they stand in for the
// CD-ROM drive letters.
std::vector<std::string> OpticalDriveRoots();

}  // namespace plat
