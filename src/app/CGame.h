// The game's spine: start-up and shutdown of the game's devices, one logical update, one drawn
// frame, the screen-mode switch and the pause dialog. Everything else hangs from the update (the
// task list and its scene) and the draw (the draw-order queue of the graphics front end).
#pragma once

#include <cstdint>

#include "platform/plat_dialog.h"
#include "platform/plat_window.h"

// Buttons of the pause dialog beside Cancel.
enum : int { kPauseRestartGame = 1026, kPauseExitGame = 1027 };
extern const plat::DialogTemplate PauseDialog;

class CGame {
public:
    virtual ~CGame() = default;

    // Seeds the random numbers, clears the tasks and the match records, sets up input (fatal),
    // sound (a silent game on failure) and the display device (tried once more in the other
    // mode); the first scene is the logo. 1/0.
    int Init(plat::WindowHandle window, int fullScreen);
    // Saves the settings and bindings and releases everything; also after a failed or partial
    // start-up.
    void Exit();
    // One logical update, run again at once when the scene changed; 255 when a task or scene
    // asked to end the program.
    uint8_t Update(bool last);
    void Draw();
    // 1/0.
    int ToggleScreenMode();
    // Runs the pause dialog; 0 to quit, 1 to go on.
    int Pause(plat::WindowHandle window);

private:
    int deviceMade_ = 0;
};
