// The installed runtime level: a decision list of tests run in order, the first failure fixing
// the level, with everything the tests obtained released newest first on every path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Level codes: major version in bits 8-15, minor in bits 0-7. There is no 0x400.
enum : uint32_t {
    kDxLevelNone = 0,
    kDxLevel1 = 0x100,
    kDxLevel2 = 0x200,
    kDxLevel3 = 0x300,
    kDxLevel5 = 0x500,
    kDxLevel6 = 0x600,
    kDxLevel61 = 0x601,
    kDxLevel7 = 0x700,  // what the games need
    kDxLevel8 = 0x800,  // newer than the games need
};

// True for the codes above and no other value.
bool IsDxLevelCode(uint32_t level);

// What the tests of one probe obtained, undone newest first.
class CProbeSession {
public:
    CProbeSession() = default;
    ~CProbeSession() { ReleaseTo(0); }
    CProbeSession(const CProbeSession&) = delete;
    CProbeSession& operator=(const CProbeSession&) = delete;

    // Keeps something obtained; release undoes it.
    void Hold(std::function<void()> release) { held_.push_back(std::move(release)); }
    size_t Mark() const { return held_.size(); }
    // Undoes, newest first, everything held since the mark.
    void ReleaseTo(size_t mark);

private:
    std::vector<std::function<void()>> held_;
};

struct ProbeStep {
    // May say in *detail why it failed.
    std::function<bool(CProbeSession&, std::string* detail)> test;
    uint32_t levelOnFailure;
    const char* debugText;  // written to the debugger output when the test fails, with the detail
};

struct ProbeHooks {
    std::function<void(const char*)> debugOut;
    // Told, before each test, the level that a failure of it gives.
    std::function<void(uint32_t)> beforeTest;
};

// Runs the tests in order. Returns the level of the first that fails, or levelWhenAllPass; the
// session is emptied before returning.
uint32_t RunProbeSteps(std::span<const ProbeStep> steps, uint32_t levelWhenAllPass, CProbeSession& session,
                       const ProbeHooks& hooks);

// The probe that ProbeDirectXVersion asks; the program installs the real one at start-up.
using LevelProbe = std::function<uint32_t()>;
void SetLevelProbe(LevelProbe probe);
// The installed level, from the installed probe; kDxLevelNone when there is none.
uint32_t ProbeDirectXVersion();
