/*
 * Finds a display level by trying graphics calls in steps, from starting video to creating a
 * hardware device, and can do so in a child process, so that a crash or hang there does not take
 * the caller along. The child prints level lines to standard output; the parent runs it with a
 * time limit and takes the last complete line as the answer. The steps share window, params and
 * device, so their order matters: later ones use what earlier ones set up.
 */
#include "setup/DisplayProbe.h"

#include <cstdio>
#include <vector>

#include "platform/plat_debug.h"
#include "platform/plat_gfx.h"
#include "platform/plat_present16.h"
#include "platform/plat_probe.h"
#include "platform/plat_process.h"
#include "platform/plat_window.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr const char* kProbeWindowClass = "SetupProbe";

}  // namespace

uint32_t ProbeDisplayLevel(const ProbeHooks& hooks) {
    plat::WindowHandle window = nullptr;
    plat::GfxDeviceParams params;
    plat::GfxDevice& device = plat::CurrentGfxDevice();

    const ProbeStep steps[] = {
        {[](CProbeSession& session, std::string* detail) {
             if (!plat::ProbeStartVideo(detail)) return false;
             session.Hold(plat::ProbeStopVideo);
             return true;
         },
         kDxLevelNone, "Couldn't start video\n"},
        {[&](CProbeSession& session, std::string* detail) {
             // Registered once per process; a second probe finds the class in place.
             plat::RegisterWindowClass(kProbeWindowClass, plat::DefWindowProc);
             plat::WindowDesc desc;
             desc.className = kProbeWindowClass;
             desc.clientWidth = kFrameWidth;
             desc.clientHeight = kFrameHeight;
             window = plat::CreateWindow(desc);
             if (!window) {
                 *detail = "no window";
                 return false;
             }
             session.Hold([&] { plat::DestroyWindow(window); });
             // Kept outside the step because the last test creates the device again with the same
             // values.
             params = {window, 0, kFrameWidth, kFrameHeight};
             // The levels in the order the games try them; any one will do.
             for (int level = 0; level < static_cast<int>(plat::GfxLevel::Count); ++level) {
                 if (device.Create(params, static_cast<plat::GfxLevel>(level))) {
                     session.Hold([&] { device.Release(); });
                     return true;
                 }
             }
             *detail = device.LastError();
             return false;
         },
         kDxLevel3, "Couldn't create the 3D device\n"},
        {[&](CProbeSession&, std::string* detail) {
             plat::Presenter16& presenter = plat::CurrentPresenter16();
             bool shown =
                 presenter.Create({window, 0, kFrameWidth, kFrameHeight, plat::PixelFormat16::RGB565});
             if (shown) {
                 // 640 x 480 gives 307200 zero pixels; only whether Present succeeds counts, not
                 // what is seen.
                 const std::vector<uint16_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
                 shown = presenter.Present(frame.data(), kFrameWidth, false) == plat::PresentResult::Ok;
             }
             if (!shown) *detail = presenter.LastError();
             // The presenter made the device anew and takes it with it.
             presenter.Release();
             return shown;
         },
         kDxLevel6, "Couldn't present a 16-bit frame\n"},
        {[&](CProbeSession&, std::string* detail) {
             // Only this level is accepted here, unlike the earlier step, which takes the first
             // that works.
             if (device.Create(params, plat::GfxLevel::HardwareTL)) return true;
             *detail = device.LastError();
             return false;
         },
         kDxLevel7, nullptr},
    };
    // Declared after window and params, so it is destroyed before them; the functions it holds
    // capture those locals by reference.
    CProbeSession session;
    return RunProbeSteps(steps, kDxLevel8, session, hooks);
}

uint32_t ParseProbeOutput(const std::string& output) {
    // Text after the last newline is a line cut short, as by a killed child or the output limit,
    // and is ignored.
    size_t end = output.rfind('\n');
    if (end == std::string::npos) return kDxLevelNone;
    // For "0x1\n0x2\n" end is 7, the search from 6 finds 3, and the line starts at 4. With end 0
    // the search finds the same newline again; begin == end catches that, and the line is empty.
    size_t begin = output.rfind('\n', end == 0 ? 0 : end - 1);
    begin = begin == std::string::npos || begin == end ? 0 : begin + 1;
    std::string line = output.substr(begin, end - begin);
    // One to four hex digits may follow the prefix, so level stays below 0x10000 and cannot
    // overflow.
    if (line.size() < 3 || line.size() > 6 || line.compare(0, 2, "0x") != 0) return kDxLevelNone;
    uint32_t level = 0;
    for (size_t i = 2; i < line.size(); ++i) {
        char c = line[i];
        // Only lower-case digits are taken, which is what the child's %x prints.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return kDxLevelNone;
        level = level * 16 + static_cast<uint32_t>(digit);
    }
    return IsDxLevelCode(level) ? level : kDxLevelNone;
}

uint32_t ProbeDisplayLevelInChild(const std::string& program, int timeoutMs) {
    plat::RunResult run = plat::RunWithTimeLimit({program, kProbeChildArgument}, timeoutMs, 4096);
    if (!run.started) {
        plat::DebugOut("Couldn't start the display probe\n");
        return kDxLevelNone;
    }
    // A child that hung or crashed is only logged: the last line it completed before that still
    // gives the answer below.
    if (run.timedOut)
        plat::DebugOut(
            ("The display probe gave no answer in " + std::to_string(timeoutMs) + " ms\n").c_str());
    else if (run.exitCode != 0)
        plat::DebugOut(("The display probe ended with code " + std::to_string(run.exitCode) + "\n").c_str());
    return ParseProbeOutput(run.output);
}

int RunDisplayProbeChild() {
    auto say = [](uint32_t level) {
        std::printf("0x%x\n", static_cast<unsigned>(level));
        // The parent must see each line even if the next test takes the process down.
        std::fflush(stdout);
    };
    ProbeHooks hooks;
    hooks.debugOut = plat::DebugOut;
    hooks.beforeTest = say;
    say(ProbeDisplayLevel(hooks));
    return 0;
}
