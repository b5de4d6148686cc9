// A program that runs as one instance only: a second start exits with code 1 (and asks the
// first to raise its window). The first prints "ready" once its window is up, pumps its
// messages for the given number of milliseconds and ends with 0.
#include <cstdio>
#include <cstdlib>

#include "kezlib/CKezWindow.h"
#include "kezlib/KezReport.h"
#include "platform/plat_clock.h"

int main(int argc, char** argv) {
    if (KezCheckPrevInstance(nullptr, "Probe", "Probe")) return 1;
    CKezWindow window;
    KezWindowParams params;
    params.className = "Probe";
    params.title = "Probe";
    if (!window.Create(params)) return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    uint32_t lifetime = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 3000;
    uint32_t start = plat::NowMs();
    while (plat::NowMs() - start < lifetime) {
        while (plat::PeekMessage()) {
            plat::Message m;
            if (!plat::GetMessage(&m)) return 0;
            plat::DispatchMessage(m);
        }
        plat::SleepMs(5);
    }
    return 0;
}
