// Runs a file reader on fuzz input: the input becomes the file in a scratch directory of its own.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Made and entered on the first call, removed when the fuzzer exits.
inline void EnterFuzzDir() {
    struct Dir {
        std::string path;
        Dir() {
            char pattern[] = "/tmp/kezfuzz.XXXXXX";
            if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
            path = pattern;
        }
        ~Dir() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Dir dir;
}

inline int32_t FuzzLe32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline void PutFuzzFile(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// A broken invariant is a finding.
#define FUZZ_CHECK(cond)               \
    do {                               \
        if (!(cond)) __builtin_trap(); \
    } while (0)
