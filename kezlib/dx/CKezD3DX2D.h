// The 2D renderer of `game`: CKezD3DX with the 2D defaults, depths divided by 1000 and the drawing
// of KezSpriteCmd records with a pixel offset (-0.5, or 0 after the F9 toggle).
#pragma once

#include "kezlib/KezSpriteCmd.h"
#include "kezlib/dx/CKezD3DX.h"

class CKezD3DX2D : public CKezD3DX {
public:
    explicit CKezD3DX2D(int16_t slotCount) : CKezD3DX(slotCount) {}
    ~CKezD3DX2D() override;

    void SetDefaultRenderStates() override;
    void SetDefaultTextureStageStates() override;
    // Depth divisor 1000; 0.
    int OnCreateDevice(const KezDeviceParams& params) override;

    // Draws one command into the current scene with the states as they stand; a command that
    // names no texture it may use, or whose slot holds none, draws nothing.
    void DrawPrim(const KezSpriteCmd* cmd);
    // Both offsets -0.5 when flag is 1, else 0.
    void SetPixelOffset(int flag);
    KezSpriteView GetSpriteView() const { return KezSpriteView{pixelOffsetX_, pixelOffsetY_, depthDivisor_}; }

private:
    float pixelOffsetX_ = -0.5f;
    float pixelOffsetY_ = -0.5f;
};
