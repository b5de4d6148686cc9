// Archives are outside input: any bytes either open as an archive whose entries load within the
// file, or are refused. Every entry is also loaded, streamed and decoded as an image.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kezlib/CCGDat.h"
#include "kezlib/KezArcStream.h"

// A broken invariant is a finding.
#define FUZZ_CHECK(cond)               \
    do {                               \
        if (!(cond)) __builtin_trap(); \
    } while (0)

namespace {

// The archive file, in a scratch directory of its own removed at exit. The current directory is
// left alone: libFuzzer's corpus paths may be relative to it.
const std::string& ArchivePath() {
    struct Scratch {
        std::string dir;
        Scratch() {
            // Memory-backed when the system has it: every input is written and reopened many times.
            std::error_code ec;
            std::string pattern = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm/kezarcfuzz.XXXXXX"
                                                                                : "/tmp/kezarcfuzz.XXXXXX";
            if (!mkdtemp(pattern.data())) std::abort();
            dir = pattern;
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    };
    static Scratch scratch;
    static const std::string path = scratch.dir + "/a.kez";
    return path;
}

void WriteArchive(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(ArchivePath().c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
}

// Enough entries to reach every path; inputs with more only repeat them.
constexpr uint32_t kEntriesChecked = 32;

void CheckEntry(KezArcStream& arc, const KezArcEntry& e, const uint8_t* file, size_t fileSize) {
    FUZZ_CHECK(e.nameLength <= 32 && std::strlen(e.name) == e.nameLength);
    int first = arc.Find(e.name);
    if (first < 0) {
        // Only the text after a backslash is looked up, so such a name is out of reach.
        void* none = nullptr;
        FUZZ_CHECK(std::strchr(e.name, '\\') && arc.GetSize(e.name) < 0 && !arc.Load(e.name, &none, 0, 0));
        return;
    }

    void* whole = nullptr;
    int loaded = arc.Load(e.name, &whole, 0, 0);
    const KezArcEntry& found = *arc.GetEntry(static_cast<uint32_t>(first));
    if (loaded) {
        FUZZ_CHECK(uint64_t{found.offset} + found.size <= fileSize);
        FUZZ_CHECK(found.size == 0 || std::memcmp(whole, file + found.offset, found.size) == 0);
        std::free(whole);
    } else {
        FUZZ_CHECK(whole == nullptr);
    }
    uint8_t part[8];
    void* slot = part;
    if (arc.Load(e.name, &slot, sizeof part, 1)) FUZZ_CHECK(found.size >= 1 + sizeof part);

    if (arc.OpenEntry(e.name)) {
        FUZZ_CHECK(uint64_t{found.offset} + found.size <= fileSize);
        uint8_t chunk[61];
        uint32_t count = 0, total = 0;
        while (arc.Read(chunk, sizeof chunk, &count) && count) total += count;
        FUZZ_CHECK(total == found.size);
        FUZZ_CHECK(arc.Seek(found.size + 5) && arc.GetPosition() == found.size);
        FUZZ_CHECK(arc.Read(chunk, sizeof chunk, &count) && count == 0);
        FUZZ_CHECK(arc.Rewind() && arc.GetPosition() == 0);
        arc.CloseEntry();
    }

    CCGDat image;
    image.Load(&arc, e.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteArchive(data, size);
    KezArcStream arc;
    if (!arc.Open(ArchivePath().c_str())) return 0;
    FUZZ_CHECK(size >= KezArc::kHeaderSize + uint64_t{arc.GetCount()} * KezArc::kEntrySize);
    for (uint32_t i = 0; i < arc.GetCount() && i < kEntriesChecked; ++i)
        CheckEntry(arc, *arc.GetEntry(i), data, size);
    return 0;
}
