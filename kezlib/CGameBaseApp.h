// The game application frame: 60 logical updates a second, one draw per step, frame skipping
// when the machine is too slow and a self-correcting sleep that paces each step.
#pragma once

#include <cstdint>

#include "kezlib/CAppBase.h"

class CGameBaseApp : public CAppBase {
public:
    CGameBaseApp() = default;
    ~CGameBaseApp() override = default;

    // Follows activation: inactive while minimised or while another application is active.
    intptr_t OnMessage(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    bool Create() override;
    void Destroy() override;
    // One frame step; 0 to keep running, or the non-zero byte of an update that asked to end.
    int32_t Idle() override;

    virtual void Configure(KezWindowParams& /*params*/) {}
    virtual bool Init() { return true; }
    virtual void Uninit() {}
    // last is true for the update that a draw follows; a non-zero result ends the run.
    virtual uint8_t Update(bool /*last*/) { return 0; }
    virtual void Draw() { DrawFps(); }
    virtual void DrawFps();

    int32_t ShownRate() const { return shownRate_; }
    int8_t SkipLevel() const { return skipLevel_; }
    int32_t SleepCorrection() const { return sleepCorrection_; }
    int32_t Active() const { return active_; }
    void SetActive(int32_t active) { active_ = active; }

    // The pacing state is kept once per process; tests start each run from the program-start state.
    static void ResetPacing();
    // The skip level after one step's adjustment for a measured work rate (at most one change).
    static int8_t NextSkipLevel(int8_t level, int32_t targetRate, int32_t workRate);
    // The sleep correction after a step that showed this rate.
    static int32_t NextSleepCorrection(int32_t correction, int32_t shownRate, int32_t targetRate);

protected:
    int32_t shownRate_ = 0;
    int8_t skipLevel_ = 0;
    int32_t sleepCorrection_ = 0;
    int32_t active_ = 0;
    int32_t targetRate_ = 60;
};
