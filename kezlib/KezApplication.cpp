#include "kezlib/KezApplication.h"

#include <cstdlib>
#include <ctime>

#include "kezlib/CAppBase.h"
#include "platform/plat_clock.h"

void* g_kezInstance = nullptr;

void KezRunApplication(CAppBase* app, void* instance) {
    g_kezInstance = instance;
    // The platform's own generator serves choices that must not disturb the game's stream.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    uint32_t period = plat::TimerMinimumPeriod();
    bool raised = false;
    if (period != 0) {
        period = period < 1 ? 1 : period;
        raised = plat::TimerBeginPeriod(period);
    }
    if (app->PreInit() && app->Create()) app->Run();
    app->Destroy();
    if (raised) plat::TimerEndPeriod(period);
}
