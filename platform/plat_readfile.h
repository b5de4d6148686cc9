// Reading a small file whole.
//
// Stands in for opening a file to read and reading all of it, for files from outside (profiles,
// pictures). Only a regular file is read: a FIFO or device put in its place is refused without
// blocking. A file larger than the limit is refused rather than cut.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

enum class FileRead { Ok, Missing, Unreadable };

// On failure *out is empty and *why, when given, says what went wrong.
FileRead ReadSmallFile(const std::string& path, size_t maxBytes, std::string* out, std::string* why);

}  // namespace plat
