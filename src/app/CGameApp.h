// The game's application object: the frame loop of CGameBaseApp answered by CGame, the archives
// found before the window is made, and the window messages of the game (Esc pause, F1 key
// settings, F5 window or full screen, F9 pixel offset).
#pragma once

#include <cstdint>

#include "kezlib/CGameBaseApp.h"
#include "src/app/CGame.h"

class CGameApp : public CGameBaseApp {
public:
    CGameApp() = default;
    ~CGameApp() override = default;

    intptr_t OnMessage(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override;
    // The save data, the key settings and both archives; false ends the program.
    bool PreInit() override;
    void Configure(KezWindowParams& params) override;
    bool Init() override;
    void Uninit() override;
    uint8_t Update(bool last) override;
    void Draw() override;

    CGame& Game() { return game_; }
    // 1 between a successful Init and Uninit.
    int32_t Initialised() const { return initialised_; }

private:
    void OnKeyDown(plat::WindowHandle window, uintptr_t key);

    CGame game_;
    int32_t initialised_ = 0;
};
