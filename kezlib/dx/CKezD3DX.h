// The display device of `game`: makes the 3D device (plat_gfx.h) for the window, keeps a cache of
// every render state and stage-0 state so that unchanged values are not sent again, owns the
// texture slots, switches between window and full screen by making the device again with every
// loaded slot restored, and presents frames. CKezD3DX2D (CKezD3DX2D.h) is the renderer the game
// uses.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kezlib/CKezWindow.h"
#include "kezlib/dx/CKezD3DXTexture.h"
#include "platform/plat_gfx.h"

struct KezDeviceParams {
    plat::WindowHandle window = nullptr;
    int32_t mode = 0;  // 0 window, 1 full screen
    int32_t width = 640;
    int32_t height = 480;
    int32_t colorBits = 16;  // not used
};

struct KezModeInfo {
    int32_t mode = 0;
    int32_t colorBits = 0;
    int32_t depthBits = 0;
    int32_t alphaBits = 0;
    int32_t stencilBits = 0;
    int32_t backBufferCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// Clear flags.
enum : uint32_t { KEZ_CLEAR_TARGET = plat::kClearTarget, KEZ_CLEAR_DEPTH = plat::kClearDepth };

// "ERROR[call]:text" for a failed device call (the call name "?" when none is given) with the
// device's own text; 1 when ok.
int KezCheckD3DXResult(bool ok, const char* callName, const plat::GfxDevice* device);

class CKezD3DX {
public:
    static constexpr uint32_t kNoSlot = 0xFFFF;
    static constexpr int32_t kUnbind = 0x8000;

    explicit CKezD3DX(int16_t slotCount);
    CKezD3DX(const CKezD3DX&) = delete;
    CKezD3DX& operator=(const CKezD3DX&) = delete;

    // 0 ok, 1 library failure, 2 no memory for the slots.
    virtual int Init();
    // 0 ok, 3 no device (or the non-zero result of OnCreateDevice).
    virtual int Create(const KezDeviceParams& params);
    virtual void Uninit();
    virtual void ReleaseDevice();
    virtual void Present(int vsync);
    // The dialogs of this platform are drawn in the frame, so there is nothing to flip to.
    virtual void FlipToGDISurface();
    virtual void BeginScene();
    virtual void EndScene();
    // Opaque text at (x, y) of the mode's screen.
    virtual void DrawDebugText(int x, int y, int red, int green, int blue, const char* text);
    // Switches between window and full screen by making the device again; every slot that held a
    // texture holds it again afterwards. 1/0 (0: no device, the textures are gone).
    virtual int ResetDevice();
    // The slot number, or kNoSlot without a device, for a slot outside 0..count-1 or a failed load.
    virtual uint32_t LoadTexture(int slot, const KezTextureParams& params);
    // The same into the first slot without a texture.
    virtual uint32_t LoadTextureAnySlot(const KezTextureParams& params);
    // Binds the slot's texture to stage 0 (the only stage); an index with bit 0x8000 set, outside
    // the slots or without a texture unbinds.
    virtual void SetTexture(int stage, int32_t index);
    virtual void ReleaseAllTextures();
    virtual void ReleaseTexture(int index);
    virtual void SetViewport(const KezRect& rect);
    // 1 when the state holds the value afterwards. An unchanged value sends nothing.
    virtual int SetRenderState(plat::RenderState state, uint32_t value);
    virtual uint32_t GetRenderState(plat::RenderState state) const;
    virtual void SetDefaultRenderStates();
    virtual int SetTextureStageState(plat::StageState state, uint32_t value);
    virtual uint32_t GetTextureStageState(plat::StageState state) const;
    virtual void SetDefaultTextureStageStates();
    virtual int GetModeInfo(KezModeInfo* info) const;
    virtual int GetWindowMode() const { return mode_; }
    virtual void SetGdiFlip(int on) { gdiFlip_ = on; }
    virtual int GetGdiFlip() const { return gdiFlip_; }
    virtual ~CKezD3DX();
    virtual int OnCreateDevice(const KezDeviceParams& params) = 0;

    // Clears target and/or depth buffer (KEZ_CLEAR_*) to colour 0 and depth 1.0; 1/0.
    int Clear(uint32_t flags);

    int16_t GetSlotCount() const { return slotCount_; }
    // Slot i, or null outside the slots or before Init.
    const CKezD3DXTexture* GetSlot(int index) const;
    const KezRect& GetViewport() const { return viewport_; }
    float GetDepthDivisor() const { return depthDivisor_; }
    bool HasDevice() const { return device_ != nullptr; }

protected:
    CKezD3DXTexture* Slot(int index);
    // Put every cached state on the device as it stands.
    void SendCachedRenderStates();
    void SendCachedStageStates();

    plat::GfxDevice* device_ = nullptr;  // null while there is no device
    KezModeInfo modeInfo_;
    std::unique_ptr<CKezD3DXTexture[]> slots_;
    KezRect viewport_{0, 0, 0, 0};
    float depthDivisor_ = 1.0f;
    KezDeviceParams params_;  // of the last creation
    int32_t mode_ = 0;
    int gdiFlip_ = 0;
    int16_t slotCount_;
    uint32_t renderStates_[plat::kRenderStateCount] = {};
    uint32_t stageStates_[plat::kStageStateCount] = {};
    bool renderDefaultsSet_ = false;
    bool stageDefaultsSet_ = false;
    std::vector<uint8_t> reload_;  // slots owed a reload after the device was made again
    bool lost_ = false;            // the device was lost and is not back yet

private:
    // Makes the device again in `mode` and loads every slot that held a texture before; 1/0.
    int Recreate(int32_t mode, bool traceReload);
    // Step 2 of Create: the first level that the device offers; 0 ok, 3 none.
    int CreateAtFirstLevel(plat::GfxDevice& device);
};
