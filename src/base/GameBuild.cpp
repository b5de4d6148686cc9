#include "src/base/GameBuild.h"

// The 3D build; the 16-bit build's front end has its own answer.
bool GameIs16Bit() { return false; }
