#include "platform/plat_probe.h"

#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace plat {

bool ProbeStartVideo(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (why) *why = SDL_GetError();
    return false;
}

void ProbeStopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Probe16BitPresentation(int width, int height, std::string* why) {
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
    bool ok = texture != nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (ok) ok = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
    if (ok) {
        for (int y = 0; y < height; ++y)
            std::memset(static_cast<char*>(pixels) + static_cast<ptrdiff_t>(y) * pitch, 0,
                        static_cast<size_t>(width) * 2);
        SDL_UnlockTexture(texture);
        ok = SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0;
    }
    if (ok) SDL_RenderPresent(renderer);
    if (!ok && why) *why = SDL_GetError();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    return ok;
}

}  // namespace plat
