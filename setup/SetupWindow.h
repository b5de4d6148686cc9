// The launcher's dialog window, dialog 104, shown by the dialog host of plat_dialog.h.
#pragma once

#include "platform/plat_dialog.h"

extern const plat::DialogTemplate kSetupDialogTemplate;

// How often the waited installer is looked at, in milliseconds.
constexpr uint32_t kSetupPollMs = 100;

// Shows the dialog until it is left: the exit code (0), or -1 when it cannot be shown.
int RunSetupDialog();

// The launcher: its texts, the detection, then the dialog. The program's exit code.
int SetupMain();
