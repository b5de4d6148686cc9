// A fresh directory for one test, made the current directory while the object lives and removed
// with everything in it afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testkit {

class TempDir {
public:
    explicit TempDir(bool enter = true) : enter_(enter) {
        std::string pattern = (std::filesystem::current_path() / "tmp.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        if (enter_) {
            old_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~TempDir() {
        if (enter_) std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    bool enter_;
    std::filesystem::path path_;
    std::filesystem::path old_;
};

}  // namespace testkit
