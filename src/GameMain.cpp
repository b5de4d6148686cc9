// The program entry of `game`.
#include "kezlib/KezApplication.h"
#include "kezlib/KezReport.h"
#include "src/app/CGameApp.h"

// Leaves with 1 when the previous-instance check succeeds; otherwise reporting is set up before
// the application object runs.
int main() {
    if (KezCheckPrevInstance(nullptr, "Plinkaroo", "Plinkaroo")) return 1;
    KezReportInit();
    g_kezReportFlags = KEZ_REPORT_FILE;
    CGameApp app;
    KezRunApplication(&app, nullptr);
    return 0;
}
