// setup: the launcher of the two games.
#include <cstring>

#include "platform/plat_file.h"
#include "setup/DisplayProbe.h"
#include "setup/SetupWindow.h"

// Serves as either the launcher or the probe's child, told apart by a single exact argument. The
// launcher installs the child-starting probe before SetupMain, whose detection asks for it.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kProbeChildArgument) == 0) return RunDisplayProbeChild();
    SetLevelProbe([] { return ProbeDisplayLevelInChild(plat::ProgramPath(), kProbeTimeLimitMs); });
    return SetupMain();
}
