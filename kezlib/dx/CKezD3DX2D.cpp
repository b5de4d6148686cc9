/*
 * Turns one sprite command at a time into at most four vertices and draws them, and fills the
 * inherited state caches with the values such draws rely on. DrawPrim takes the picture from a
 * texture slot, and the pixel offset and depth divisor from GetSpriteView, so a change to any of
 * them shows with the next command. It sends no render or stage states itself, so both SetDefault
 * methods have to run beforehand for sprites to blend and filter as the tables say.
 */
#include "kezlib/dx/CKezD3DX2D.h"

namespace {

using plat::RenderState;
using plat::StageState;

struct RenderDefault {
    RenderState state;
    uint32_t value;
};

// Every state not named here is 0.
constexpr RenderDefault k2DRenderStates[] = {
    {RenderState::DepthEnable, 0},
    {RenderState::DepthFunc, plat::kCompareLessEqual},
    {RenderState::DepthWrite, 1},
    {RenderState::AlphaBlendEnable, 1},
    {RenderState::SrcBlend, plat::kBlendSrcAlpha},
    {RenderState::DestBlend, plat::kBlendInvSrcAlpha},
    {RenderState::AlphaTestEnable, 0},
    {RenderState::AlphaFunc, plat::kCompareAlways},
    {RenderState::AlphaRef, 0},
    {RenderState::CullMode, plat::kCullCounterClockwise},
    {RenderState::FillMode, plat::kFillSolid},
    {RenderState::ShadeMode, plat::kShadeGouraud},
    {RenderState::TexturePerspective, 1},
    {RenderState::LastPixel, 1},
    {RenderState::Lighting, 1},
    {RenderState::Clipping, 1},
    {RenderState::ColorVertex, 1},
    {RenderState::LocalViewer, 1},
    {RenderState::DiffuseMaterialSource, plat::kMaterialSourceColor1},
    {RenderState::SpecularMaterialSource, plat::kMaterialSourceColor2},
    {RenderState::AmbientMaterialSource, plat::kMaterialSourceColor2},
    {RenderState::EmissiveMaterialSource, plat::kMaterialSourceMaterial},
    {RenderState::StencilFail, plat::kStencilKeep},
    {RenderState::StencilDepthFail, plat::kStencilKeep},
    {RenderState::StencilPass, plat::kStencilKeep},
    {RenderState::StencilFunc, plat::kCompareAlways},
    {RenderState::StencilRef, 0},
    {RenderState::StencilMask, 0xFFFFFFFF},
    {RenderState::StencilWriteMask, 0xFFFFFFFF},
};

struct StageDefault {
    StageState state;
    uint32_t value;
};

// Alpha is the texture's times the vertex's, so with the source-alpha blend above a texel of alpha
// 0 leaves the target unchanged and a lower diffuse alpha fades the whole sprite.
constexpr StageDefault k2DStageStates[] = {
    {StageState::ColorOp, plat::kTexOpModulate},
    {StageState::ColorArg1, plat::kTexArgTexture},
    {StageState::ColorArg2, plat::kTexArgCurrent},
    {StageState::AlphaOp, plat::kTexOpModulate},
    {StageState::AlphaArg1, plat::kTexArgTexture},
    {StageState::AlphaArg2, plat::kTexArgDiffuse},
    {StageState::MagFilter, plat::kFilterLinear},
    {StageState::MinFilter, plat::kFilterLinear},
    {StageState::MipFilter, plat::kFilterNone},
    {StageState::AddressU, plat::kAddressWrap},
    {StageState::AddressV, plat::kAddressWrap},
    {StageState::MaxAnisotropy, 1},
    {StageState::TexCoordIndex, 0},
    {StageState::TextureTransform, plat::kTextureTransformDisable},
};

}  // namespace

CKezD3DX2D::~CKezD3DX2D() = default;

void CKezD3DX2D::SetDefaultRenderStates() {
    for (uint32_t& value : renderStates_) value = 0;
    // The enumerator is itself the index into the cache, so a state added to the table must lie
    // within the array. Because of the clearing before it, no value set earlier survives.
    for (const RenderDefault& d : k2DRenderStates) renderStates_[static_cast<int>(d.state)] = d.value;
    SendCachedRenderStates();
}

void CKezD3DX2D::SetDefaultTextureStageStates() {
    for (uint32_t& value : stageStates_) value = 0;
    for (const StageDefault& d : k2DStageStates) stageStates_[static_cast<int>(d.state)] = d.value;
    SendCachedStageStates();
}

int CKezD3DX2D::OnCreateDevice(const KezDeviceParams&) {
    depthDivisor_ = 1000.0f;
    return 0;
}

// Exactly 1 gives the shift; 2 or -1 gives 0.0 just as 0 does.
void CKezD3DX2D::SetPixelOffset(int flag) {
    pixelOffsetX_ = pixelOffsetY_ = flag == 1 ? -0.5f : 0.0f;
}

void CKezD3DX2D::DrawPrim(const KezSpriteCmd* cmd) {
    if (!device_) return;
    int texture = KezSpriteCmdTexture(cmd, slotCount_);
    if (texture == KEZ_SPRITE_SKIP) return;
    int32_t width = 0, height = 0;
    // An untextured command skips the slot lookup and keeps width and height at 0, having no image
    // to measure.
    if (texture != KEZ_SPRITE_UNTEXTURED) {
        const CKezD3DXTexture* slot = GetSlot(texture);
        if (!slot || !slot->HasSurface()) return;
        width = slot->GetImageWidth();
        height = slot->GetImageHeight();
    }
    KezSpriteVertices built;
    if (!KezBuildSpriteVertices(*cmd, GetSpriteView(), width, height, &built)) return;

    plat::GfxVertex vertices[4];
    // The array has room for four vertices, so built.count must not exceed 4.
    for (int i = 0; i < built.count; ++i) {
        const KezVertexTL& v = built.v[i];
        vertices[i] = plat::GfxVertex{v.x, v.y, v.z, v.rhw, v.diffuse, v.u, v.v};
    }
    SetTexture(0, texture == KEZ_SPRITE_UNTEXTURED ? kUnbind : texture);
    device_->Draw(built.primitive == KEZ_PRIM_TRIANGLE ? plat::GfxPrimitive::TriangleList
                                                       : plat::GfxPrimitive::TriangleStrip,
                  vertices, built.count);
    // Stage 0 is left unbound, so a later draw that sets no texture does not pick up this
    // sprite's.
    if (texture != KEZ_SPRITE_UNTEXTURED) SetTexture(0, kUnbind);
}
