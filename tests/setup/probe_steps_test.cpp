// The decision list, run over the original runtime's fourteen tests replayed on a fake runtime,
// and the reading of the display probe child's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "setup/DisplayProbe.h"
#include "setup/DxProbe.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace {

// Calls named as the runtime names them; a call in `failing` fails.
struct FakeRuntime {
    // Names are matched whole, so failing "DirectDrawCreate" leaves "DirectDrawCreateEx
    // IDirectDraw7" working. Undo entries go straight into `log` without passing through Call, so
    // putting one of them in here has no effect.
    std::set<std::string> failing;
    // Calls and undos share one list in the order they happen, and the ordering checks below
    // depend on that. A failed call is listed too.
    std::vector<std::string> log;

    // The call is logged before its outcome is decided. The failure test needs this, because it
    // looks up the failing call's position to see what came after it.
    bool Call(const std::string& call) {
        log.push_back(call);
        return !failing.count(call);
    }
    // A call that obtains something the session must give back with `undo`.
    bool Obtain(CProbeSession& session, const std::string& call, const std::string& undo) {
        // A failed call returns before Hold, so the session has nothing to give back for it.
        if (!Call(call)) return false;
        // `undo` is captured by value because the session runs this closure long after the
        // argument has gone. `this` is captured as a pointer, so the runtime must outlive the
        // session. Run keeps to that by making its session a local.
        session.Hold([this, undo] { log.push_back(undo); });
        return true;
    }
    // Gives the position of the first entry that equals `call`, or log.size() when there is none.
    // Callers therefore use `Index(x) < log.size()` as the test for whether x happened.
    size_t Index(const std::string& call) const {
        return static_cast<size_t>(std::find(log.begin(), log.end(), call) - log.begin());
    }
};

// Holds the fake runtime together with the steps that act on it. The step lambdas capture `this`,
// so a copied or moved probe would still drive the old object's runtime and marks. The tests build
// each one in place.
struct WindowsProbe {
    FakeRuntime rt;
    // Session marks written by one step and read by a later one. The later step can rely on its
    // mark because the run stops at the first failure, so it is reached only after the step that
    // set the mark has passed.
    size_t ddrawObject = 0, dinput = 0;
    std::vector<ProbeStep> steps;

    WindowsProbe() {
        // Builds a step whose object stays held after the step ends, until a later ReleaseTo or
        // the end of the run. The lambdas keep bare `const char*` pointers, which is fine for the
        // string literals passed here but would dangle for a temporary string.
        auto obtain = [this](const char* call, const char* undo) {
            return [this, call, undo](CProbeSession& s, std::string*) { return rt.Obtain(s, call, undo); };
        };
        auto call = [this](const char* name) {
            return [this, name](CProbeSession&, std::string*) { return rt.Call(name); };
        };
        // Obtained and given back at once.
        auto touch = [this](const char* name, const char* undo) {
            // The mark is taken before obtaining, so ReleaseTo undoes just this one object and
            // leaves earlier holds alone. If the call failed, nothing was added since the mark and
            // the release does nothing.
            return [this, name, undo](CProbeSession& s, std::string*) {
                size_t mark = s.Mark();
                bool ok = rt.Obtain(s, name, undo);
                s.ReleaseTo(mark);
                return ok;
            };
        };
        // Each entry is the test, the level that results if it fails, and the debug text for that
        // failure, with nullptr for silence. The levels do not simply rise: after the 0x200 steps,
        // SetCooperativeLevel and CreateSurface fall back to 0, so the result has to come from the
        // failing step and not from the highest level passed.
        steps = {
            {obtain("LoadLibrary DDRAW.DLL", "FreeLibrary DDRAW.DLL"), 0, "Couldn't LoadLibrary DDraw\r\n"},
            {call("GetProcAddress DirectDrawCreate"), 0, nullptr},
            {[this](CProbeSession& s, std::string*) {
                 // Marked before the object is created and after DDRAW.DLL was loaded. Releasing
                 // to this mark later drops the DirectDraw object and what was built on it, but
                 // keeps the library loaded for the DirectDrawCreateEx steps.
                 ddrawObject = s.Mark();
                 return rt.Obtain(s, "DirectDrawCreate", "Release IDirectDraw");
             },
             0, "Couldn't create DDraw\r\n"},
            {touch("QueryInterface IDirectDraw2", "Release IDirectDraw2"), 0x100, "Couldn't QI DDraw2\r\n"},
            {[this](CProbeSession& s, std::string*) {
                 // Marked before the load, so the next step can unload DINPUT.DLL by releasing to
                 // here.
                 dinput = s.Mark();
                 return rt.Obtain(s, "LoadLibrary DINPUT.DLL", "FreeLibrary DINPUT.DLL");
             },
             0x200, "Couldn't LoadLibrary DInput\r\n"},
            {[this](CProbeSession& s, std::string*) {
                 // The outcome is saved first because the library is given back whether or not the
                 // entry point was found. That is why "FreeLibrary DINPUT.DLL" directly follows
                 // this call in the log in both cases.
                 bool ok = rt.Call("GetProcAddress DirectInputCreateA");
                 s.ReleaseTo(dinput);
                 return ok;
             },
             0x200, "Couldn't GetProcAddress DInputCreate\r\n"},
            {call("SetCooperativeLevel"), 0, "Couldn't Set coop level\r\n"},
            {obtain("CreateSurface", "Release IDirectDrawSurface"), 0, "Couldn't CreateSurface\r\n"},
            {obtain("QueryInterface IDirectDrawSurface3", "Release IDirectDrawSurface3"), 0x300, nullptr},
            {[this](CProbeSession& s, std::string*) {
                 // On failure the surfaces and the DirectDraw object stay held, and the end of the
                 // run gives them back. Only the passing path releases them early.
                 if (!rt.Obtain(s, "QueryInterface IDirectDrawSurface4", "Release IDirectDrawSurface4"))
                     return false;
                 // Gives back Surface4, Surface3, Surface and DirectDraw, newest first, before the
                 // DirectMusic step begins. The expected log of the all-passing test pins this
                 // order.
                 s.ReleaseTo(ddrawObject);
                 return true;
             },
             0x500, nullptr},
            {[this](CProbeSession& s, std::string*) {
                 size_t mark = s.Mark();
                 // The result is ignored on purpose of the test order: only CoCreateInstance
                 // decides this step. If CoInitialize failed, no CoUninitialize would be held and
                 // the step would still go on.
                 rt.Obtain(s, "CoInitialize", "CoUninitialize");
                 bool ok = rt.Obtain(s, "CoCreateInstance DirectMusic", "Release IDirectMusic");
                 // Undoes in reverse, so IDirectMusic is released before CoUninitialize. It runs
                 // before the return on both outcomes.
                 s.ReleaseTo(mark);
                 return ok;
             },
             0x600, "Couldn't create CLSID_DirectMusic\r\n"},
            {call("GetProcAddress DirectDrawCreateEx"), 0x601, nullptr},
            {touch("DirectDrawCreateEx IDirectDraw7", "Release IDirectDraw7"), 0x601, nullptr},
            {touch("LoadLibrary D3D8.DLL", "FreeLibrary D3D8.DLL"), 0x700, nullptr},
        };
    }

    // Runs the steps once and returns the level. Debug text is appended to `debug`, so callers
    // pass an empty string. Without `announced` the beforeTest hook stays unset, which
    // RunProbeSteps has to accept.
    uint32_t Run(std::string* debug, std::vector<uint32_t>* announced = nullptr) {
        ProbeHooks hooks;
        hooks.debugOut = [debug](const char* text) { *debug += text; };
        if (announced) hooks.beforeTest = [announced](uint32_t level) { announced->push_back(level); };
        CProbeSession session;
        // 0x800 is the level for a run in which no step fails. It appears in none of the steps.
        uint32_t level = RunProbeSteps(steps, 0x800, session, hooks);
        // The session is still alive here, so a mark of 0 shows that RunProbeSteps itself emptied
        // it, without help from the session's destructor.
        EXPECT_EQ(session.Mark(), 0u);
        return level;
    }
};

// Pins the whole sequence of calls and releases, so reordering steps or moving a release shows up
// here even when the resulting level is unchanged.
TEST(ProbeSteps, AllFourteenPassingGivesTheNewestLevelInTheRuntimesOrder) {
    WindowsProbe probe;
    std::string debug;
    std::vector<uint32_t> announced;
    EXPECT_EQ(probe.Run(&debug, &announced), 0x800u);
    EXPECT_EQ(debug, "");
    // One entry for each of the fourteen steps: the level that step would fail with, announced
    // before it runs. A process that dies inside a step has thus already said its answer, which
    // the child probe tests further down depend on.
    EXPECT_EQ(announced, (std::vector<uint32_t>{0, 0, 0, 0x100, 0x200, 0x200, 0, 0, 0x300, 0x500, 0x600,
                                                0x601, 0x601, 0x700}));
    EXPECT_EQ(probe.rt.log, (std::vector<std::string>{
                                "LoadLibrary DDRAW.DLL",
                                "GetProcAddress DirectDrawCreate",
                                "DirectDrawCreate",
                                "QueryInterface IDirectDraw2",
                                "Release IDirectDraw2",
                                "LoadLibrary DINPUT.DLL",
                                "GetProcAddress DirectInputCreateA",
                                "FreeLibrary DINPUT.DLL",
                                "SetCooperativeLevel",
                                "CreateSurface",
                                "QueryInterface IDirectDrawSurface3",
                                "QueryInterface IDirectDrawSurface4",
                                "Release IDirectDrawSurface4",
                                "Release IDirectDrawSurface3",
                                "Release IDirectDrawSurface",
                                "Release IDirectDraw",
                                "CoInitialize",
                                "CoCreateInstance DirectMusic",
                                "Release IDirectMusic",
                                "CoUninitialize",
                                "GetProcAddress DirectDrawCreateEx",
                                "DirectDrawCreateEx IDirectDraw7",
                                "Release IDirectDraw7",
                                "LoadLibrary D3D8.DLL",
                                "FreeLibrary D3D8.DLL",
                                "FreeLibrary DDRAW.DLL",
                            }));
}

TEST(ProbeSteps, TheFirstFailureFixesTheLevelAndEverythingObtainedIsGivenBack) {
    // One row for each step, in step order, naming the call that decides it. Rows with an empty
    // debug string belong to steps whose text is nullptr. CoInitialize has no row because its
    // failure alone does not fail a step.
    struct Case {
        const char* failing;
        uint32_t level;
        const char* debug;
    } cases[] = {
        {"LoadLibrary DDRAW.DLL", 0, "Couldn't LoadLibrary DDraw\r\n"},
        {"GetProcAddress DirectDrawCreate", 0, ""},
        {"DirectDrawCreate", 0, "Couldn't create DDraw\r\n"},
        {"QueryInterface IDirectDraw2", 0x100, "Couldn't QI DDraw2\r\n"},
        {"LoadLibrary DINPUT.DLL", 0x200, "Couldn't LoadLibrary DInput\r\n"},
        {"GetProcAddress DirectInputCreateA", 0x200, "Couldn't GetProcAddress DInputCreate\r\n"},
        {"SetCooperativeLevel", 0, "Couldn't Set coop level\r\n"},
        {"CreateSurface", 0, "Couldn't CreateSurface\r\n"},
        {"QueryInterface IDirectDrawSurface3", 0x300, ""},
        {"QueryInterface IDirectDrawSurface4", 0x500, ""},
        {"CoCreateInstance DirectMusic", 0x600, "Couldn't create CLSID_DirectMusic\r\n"},
        {"GetProcAddress DirectDrawCreateEx", 0x601, ""},
        {"DirectDrawCreateEx IDirectDraw7", 0x601, ""},
        {"LoadLibrary D3D8.DLL", 0x700, ""},
    };
    // Each call that obtains something, with the entry that must appear when it is given back.
    // Plain calls such as the GetProcAddress ones hold nothing and are left out.
    const std::pair<const char*, const char*> pairs[] = {
        {"LoadLibrary DDRAW.DLL", "FreeLibrary DDRAW.DLL"},
        {"DirectDrawCreate", "Release IDirectDraw"},
        {"QueryInterface IDirectDraw2", "Release IDirectDraw2"},
        {"LoadLibrary DINPUT.DLL", "FreeLibrary DINPUT.DLL"},
        {"CreateSurface", "Release IDirectDrawSurface"},
        {"QueryInterface IDirectDrawSurface3", "Release IDirectDrawSurface3"},
        {"QueryInterface IDirectDrawSurface4", "Release IDirectDrawSurface4"},
        {"CoInitialize", "CoUninitialize"},
        {"CoCreateInstance DirectMusic", "Release IDirectMusic"},
        {"DirectDrawCreateEx IDirectDraw7", "Release IDirectDraw7"},
        {"LoadLibrary D3D8.DLL", "FreeLibrary D3D8.DLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // A new probe for each row, since the log and the marks carry over from one run to the
        // next.
        WindowsProbe probe;
        probe.rt.failing = {c.failing};
        std::string debug;
        EXPECT_EQ(probe.Run(&debug), c.level);
        EXPECT_EQ(debug, c.debug);
        const std::vector<std::string>& log = probe.rt.log;
        size_t failed = probe.rt.Index(c.failing);
        // Without this check, a call that was never made would give failed == log.size(), and the
        // loop below would pass without looking at anything.
        ASSERT_LT(failed, log.size());
        // Nothing after the failing test is tried.
        for (size_t i = failed + 1; i < log.size(); ++i)
            EXPECT_TRUE(log[i].rfind("Release", 0) == 0 || log[i].rfind("Free", 0) == 0 ||
                        log[i] == "CoUninitialize")
                << log[i];
        // What succeeded was given back once, what failed was not; libraries go after their objects.
        for (auto [get, undo] : pairs) {
            size_t g = probe.rt.Index(get), u = probe.rt.Index(undo);
            // Being in the log is not enough, because failed calls are logged too. With
            // CreateSurface failing, its g is valid but nothing was obtained, so "Release
            // IDirectDrawSurface" must occur 0 times.
            bool obtained = g < log.size() && get != std::string(c.failing);
            EXPECT_EQ(std::count(log.begin(), log.end(), undo), obtained ? 1 : 0) << undo;
            if (obtained) {
                EXPECT_GT(u, g) << undo;
            }
        }
        // When loading DDRAW.DLL is what failed, this equals log.size(). None of the objects below
        // is in the log then, so the comparison is skipped.
        size_t ddraw = probe.rt.Index("FreeLibrary DDRAW.DLL");
        for (const char* object : {"Release IDirectDraw", "Release IDirectDraw2",
                                   "Release IDirectDrawSurface", "Release IDirectDraw7"})
            if (probe.rt.Index(object) < log.size()) {
                EXPECT_LT(probe.rt.Index(object), ddraw) << object;
            }
        if (probe.rt.Index("CoInitialize") < log.size()) {
            size_t create = probe.rt.Index("CoCreateInstance DirectMusic");
            // At level 0x600 the creation failed, so CoUninitialize is the very next entry, create
            // + 1. Otherwise "Release IDirectMusic" lies between them and it is create + 2.
            EXPECT_EQ(probe.rt.Index("CoUninitialize"), create + (c.level == 0x600 ? 1 : 2));
        }
    }
}

TEST(ParseProbeOutput, TakesTheLastCompleteLineWhenItIsALevelCode) {
    // Only the last line that ends in a newline counts, and it must match a known code exactly.
    // "0x700\n\n" gives 0 because its last complete line is empty and there is no falling back to
    // the one before. 0x400 and 0x701 are well formed but are not level codes, while "0X700" and
    // "0x0000700" are spelled wrongly.
    struct Case {
        const char* output;
        uint32_t level;
    } cases[] = {
        {"", 0},
        {"0x0\n0x300\n0x600\n0x700\n0x800\n", 0x800},
        {"0x0\n0x300\n0x600\n", 0x600},  // the child died in the third test
        {"0x0\n0x300\n0x60", 0x300},     // a line cut short is no answer
        {"0x700\n\n", 0},
        {"0x400\n", 0},
        {"0x701\n", 0},
        {"0X700\n", 0},
        {"700\n", 0},
        {"0x0000700\n", 0},
        {"0x7g0\n", 0},
        {"\n0x601\n", 0x601},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseProbeOutput(c.output), c.level) << c.output;
}

// Stand-ins for the probe child: each ignores its argument.
TEST(ProbeDisplayLevelInChild, ATestTheChildDoesNotLiveThroughFailsWithItsLevel) {
    // The script is written as plain "child.sh" but started as dir / "child.sh", so the test
    // relies on the temporary directory being the current one.
    testkit::TempDir dir;
    // The doubled backslashes leave `\n` for the shell's printf to turn into newlines. `kill -SEGV
    // $$` ends the shell itself, and `exec sleep` replaces the shell, so the kill at the time
    // limit hits the sleeping process and leaves no orphan.
    struct Case {
        const char* what;
        const char* script;
        uint32_t level;
    } cases[] = {
        {"all pass", "printf '0x0\\n0x300\\n0x600\\n0x700\\n0x800\\n'", 0x800},
        {"crashes in the third test", "printf '0x0\\n0x300\\n0x600\\n'; kill -SEGV $$", 0x600},
        {"hangs in the second test", "printf '0x0\\n0x300\\n'; exec sleep 30", 0x300},
        {"says nothing", "exit 0", 0},
    };
    for (const Case& c : cases) {
        testkit::WriteFileText("child.sh", std::string("#!/bin/sh\n") + c.script + "\n");
        std::filesystem::permissions("child.sh", std::filesystem::perms::owner_all);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ProbeDisplayLevelInChild(dir / "child.sh", 500), c.level) << c.what;
        // The limit is 500 ms and the hanging script would sleep for 30 s. Five seconds leaves
        // room for a slow machine and still tells a killed child from one that was waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    }
    // A program that cannot be started gives the same 0 as one that prints nothing, so callers
    // cannot tell the two apart.
    EXPECT_EQ(ProbeDisplayLevelInChild(dir / "missing", 500), 0u);
}

}  // namespace
