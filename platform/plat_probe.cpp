/*
 * Starts and stops SDL's reference-counted video subsystem; each successful start needs its own
 * stop.
 */
#include "platform/plat_probe.h"

#include <SDL.h>

namespace plat {

bool ProbeStartVideo(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (why) *why = SDL_GetError();
    return false;
}

void ProbeStopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace plat
