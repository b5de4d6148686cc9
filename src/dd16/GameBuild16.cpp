/*
 * Answers the shared code's build question with a constant true.
 */
#include "src/base/GameBuild.h"

bool GameIs16Bit() {
    return true;
}
