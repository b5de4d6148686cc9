// Reading and writing whole files in tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testkit {

// Reads to the end in binary mode, so a report's "\r\n" pairs arrive unchanged. A file that can't
// be opened gives an empty string, not an error.
inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const void* data, size_t n) {
    // Truncating drops whatever a longer earlier file held, so the file ends up as exactly these n
    // bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
}

inline void WriteFileText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, text.data(), text.size());
}

}  // namespace testkit
