/*
 * Selects the device that drawing goes to, supplies the starting value of each render and stage
 * state, and computes where the target lands in a drawable. The selection is one process-wide
 * pointer, with null standing for the OpenGL device. The default tables and the fitting are pure
 * functions of their arguments, so any backend can share them.
 */
#include "platform/plat_gfx.h"

namespace plat {

namespace {
GfxDevice* g_installed = nullptr;
}

GfxDevice& CurrentGfxDevice() {
    return g_installed ? *g_installed : OpenGlDevice();
}

GfxDevice* SetGfxDevice(GfxDevice* device) {
    GfxDevice* previous = g_installed;
    // Only the pointer is kept, so an installed device must stay alive until another one takes its
    // place.
    g_installed = device;
    return previous;
}

uint32_t DefaultRenderState(RenderState state) {
    // State values travel as 32-bit words, so a float is passed as its bit pattern; this one is
    // 1.0f.
    constexpr uint32_t kFloatOne = 0x3F800000;  // fog end and density are floats
    switch (state) {
        case RenderState::DepthEnable:
        case RenderState::DepthWrite:
        case RenderState::TexturePerspective:
        case RenderState::LastPixel:
        case RenderState::Lighting:
        case RenderState::Clipping:
        case RenderState::ColorVertex:
        case RenderState::LocalViewer:
            return 1;
        case RenderState::DepthFunc:
            return kCompareLessEqual;
        case RenderState::SrcBlend:
            return kBlendOne;
        case RenderState::DestBlend:
            return kBlendZero;
        case RenderState::AlphaFunc:
        case RenderState::StencilFunc:
            return kCompareAlways;
        case RenderState::CullMode:
            return kCullCounterClockwise;
        case RenderState::FillMode:
            return kFillSolid;
        case RenderState::ShadeMode:
            return kShadeGouraud;
        case RenderState::DiffuseMaterialSource:
            return kMaterialSourceColor1;
        case RenderState::SpecularMaterialSource:
            return kMaterialSourceColor2;
        case RenderState::StencilFail:
        case RenderState::StencilDepthFail:
        case RenderState::StencilPass:
            return kStencilKeep;
        case RenderState::StencilMask:
        case RenderState::StencilWriteMask:
        case RenderState::TextureFactor:
            return 0xFFFFFFFF;
        case RenderState::FogEnd:
        case RenderState::FogDensity:
            return kFloatOne;
        case RenderState::Anisotropy:
            return 1;
        // The rest start at 0: switches such as blending, fog and stencil are off, and
        // AmbientMaterialSource is kMaterialSourceMaterial.
        default:
            return 0;
    }
}

uint32_t DefaultStageState(StageState state) {
    switch (state) {
        case StageState::ColorOp:
            return kTexOpModulate;
        case StageState::ColorArg1:
        case StageState::AlphaArg1:
            return kTexArgTexture;
        case StageState::ColorArg2:
        case StageState::AlphaArg2:
            return kTexArgCurrent;
        // Alpha comes from the texture alone by default, while colour is the texture multiplied by
        // the current colour.
        case StageState::AlphaOp:
            return kTexOpSelectArg1;
        case StageState::MagFilter:
        case StageState::MinFilter:
            return kFilterPoint;
        case StageState::MipFilter:
            return kFilterNone;
        case StageState::AddressU:
        case StageState::AddressV:
            return kAddressWrap;
        case StageState::MaxAnisotropy:
            return 1;
        default:
            return 0;
    }
}

// One side fills the drawable and the other is scaled down. For 640x480 in 1920x1080, 1920*480
// exceeds 1080*640, so the height stays 1080, the width becomes 1080*640/480 = 1440, and left is
// (1920-1440)/2 = 240.
GfxRect FitTarget(int32_t targetWidth, int32_t targetHeight, int32_t drawableWidth, int32_t drawableHeight) {
    if (targetWidth <= 0 || targetHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0)
        return GfxRect{0, 0, 0, 0};
    // Widened to 64 bits because the products below can exceed 32.
    int64_t width = drawableWidth;
    int64_t height = drawableHeight;
    // Compare the aspects in integers, so a drawable of exactly the target's shape fits exactly.
    if (width * targetHeight <= height * targetWidth)
        height = width * targetHeight / targetWidth;
    else
        width = height * targetWidth / targetHeight;
    return GfxRect{static_cast<int32_t>((drawableWidth - width) / 2),
                   static_cast<int32_t>((drawableHeight - height) / 2), static_cast<int32_t>(width),
                   static_cast<int32_t>(height)};
}

}  // namespace plat
