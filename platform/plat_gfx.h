// The 3D device of `game`: pre-transformed vertices drawn into an off-screen target.
//
// Stands in for the original 3D device and its utility context. The device owns one target of the
// mode's size (640x480 in the game) with a depth buffer; vertices arrive in target pixels with
// pixel centres on whole numbers, depth 0 (near) to 1 (far) and a reciprocal w. Present shows the
// target scaled into the window's drawable, aspect kept with black bars, and leaves it as it was,
// so presenting again repaints the last frame. The window's style (window or desktop full screen)
// belongs to the window layer; the device only records the mode it was made for.
//
// Implemented render states: depth test, depth writes and compare; alpha blending and its two
// factors; alpha test; culling; fill mode; dithering; colour keying. Texture stage 0: colour and
// alpha operations (disable, select argument 1 or 2, modulate) over the texture, diffuse and current
// arguments; point and linear filtering; wrap, mirror, clamp and border addressing. States that
// cannot change what pre-lit, untransformed-by-us vertices look like (lighting, material sources,
// stencil operations while the stencil is off, fog parameters and the like) take any value; a value
// that would need a feature the device lacks (fog, stencil, anti-aliasing, flat shading, texture
// coordinate wrapping, ...) is refused and changes nothing. An unbound stage reads as opaque white.
// Textures hold 32-bit colour plus a key mask in alpha; the texel format that the caller converted
// them to is negotiated at creation (palette formats are never accepted).
//
// Backends: OpenGL 3.3 core (the default, plat_gfx_gl.cpp) and the recording device of
// plat_gfx_record.h that tests install.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/plat_window.h"

namespace plat {

// --- states -----------------------------------------------------------------------------------

enum class RenderState : uint8_t {
    DepthEnable,
    DepthWrite,
    DepthFunc,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    AlphaTestEnable,
    AlphaFunc,
    AlphaRef,  // 0..255
    CullMode,
    FillMode,
    ShadeMode,
    TexturePerspective,
    LastPixel,
    Lighting,
    Clipping,
    ColorVertex,
    LocalViewer,
    DiffuseMaterialSource,
    SpecularMaterialSource,
    AmbientMaterialSource,
    EmissiveMaterialSource,
    Antialias,
    EdgeAntialias,
    Dither,
    Fog,
    RangeFog,
    Specular,
    StippledAlpha,
    ColorKey,
    ColorKeyBlend,
    Stencil,
    Extents,
    NormalizeNormals,
    VertexBlend,
    ClipPlanes,
    Wrap0,
    Wrap1,
    Wrap2,
    Wrap3,
    Wrap4,
    Wrap5,
    Wrap6,
    Wrap7,
    StencilFail,
    StencilDepthFail,
    StencilPass,
    StencilFunc,
    StencilRef,
    StencilMask,
    StencilWriteMask,
    LinePattern,
    FogColor,
    FogTableMode,
    FogVertexMode,
    FogStart,
    FogEnd,
    FogDensity,
    TextureFactor,
    Ambient,
    Anisotropy,
    Count
};

// States of texture stage 0.
enum class StageState : uint8_t {
    ColorOp,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    MagFilter,
    MinFilter,
    MipFilter,
    MaxMipLevel,
    MipLodBias,
    AddressU,
    AddressV,
    BorderColor,  // 0xAARRGGBB
    BumpMat00,
    BumpMat01,
    BumpMat10,
    BumpMat11,
    BumpLumScale,
    BumpLumOffset,
    MaxAnisotropy,
    TexCoordIndex,
    TextureTransform,
    Count
};

constexpr int kRenderStateCount = static_cast<int>(RenderState::Count);
constexpr int kStageStateCount = static_cast<int>(StageState::Count);

// Values. Switches are 0 off, 1 on.
enum : uint32_t {
    kCompareNever = 1,
    kCompareLess,
    kCompareEqual,
    kCompareLessEqual,
    kCompareGreater,
    kCompareNotEqual,
    kCompareGreaterEqual,
    kCompareAlways,
};
enum : uint32_t {
    kBlendZero = 1,
    kBlendOne,
    kBlendSrcColor,
    kBlendInvSrcColor,
    kBlendSrcAlpha,
    kBlendInvSrcAlpha,
    kBlendDestAlpha,
    kBlendInvDestAlpha,
    kBlendDestColor,
    kBlendInvDestColor,
    kBlendSrcAlphaSat,
};
// Culling names the winding, as seen on the screen (y down), of the triangles that are not drawn.
enum : uint32_t { kCullNone = 1, kCullClockwise, kCullCounterClockwise };
enum : uint32_t { kFillPoint = 1, kFillWireframe, kFillSolid };
enum : uint32_t { kShadeFlat = 1, kShadeGouraud };
enum : uint32_t { kMaterialSourceMaterial = 0, kMaterialSourceColor1, kMaterialSourceColor2 };
enum : uint32_t { kStencilKeep = 1 };
enum : uint32_t { kFogNone = 0 };
enum : uint32_t { kTexOpDisable = 1, kTexOpSelectArg1, kTexOpSelectArg2, kTexOpModulate };
// At stage 0 the current colour is the diffuse colour.
enum : uint32_t { kTexArgDiffuse = 0, kTexArgCurrent, kTexArgTexture };
enum : uint32_t { kFilterNone = 1, kFilterPoint, kFilterLinear };
enum : uint32_t { kAddressWrap = 1, kAddressMirror, kAddressClamp, kAddressBorder };
enum : uint32_t { kTextureTransformDisable = 0 };

// The value each state has on a new device.
uint32_t DefaultRenderState(RenderState state);
uint32_t DefaultStageState(StageState state);

// --- device -----------------------------------------------------------------------------------

// The ways of making a device, in the order the renderer tries them. A backend that has no such
// level refuses it.
enum class GfxLevel : uint8_t { HardwareTL, HardwareRaster, Default, TwoD, Reference, Count };

struct GfxDeviceParams {
    WindowHandle window = nullptr;
    int32_t mode = 0;  // 0 window, 1 full screen
    int32_t width = 640;
    int32_t height = 480;
};

struct GfxModeInfo {
    int32_t mode = 0;
    int32_t colorBits = 0;
    int32_t depthBits = 0;
    int32_t alphaBits = 0;
    int32_t stencilBits = 0;
    int32_t backBufferCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;  // 0 when unknown
};

// Texel formats, for negotiation: the caller converts its pixels to what the format holds.
enum class TexFormat : uint8_t {
    R5G6B5,
    R5G5B5,
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    A1R5G5B5,
    A4R4G4B4,
    X4R4G4B4,
    P8,
    P4,
};

using GfxTexture = uint32_t;  // 0 = none

// A pre-transformed vertex: x, y in target pixels, z 0..1, reciprocal w, colour, texture coordinate.
struct GfxVertex {
    float x, y, z, rhw;
    uint32_t diffuse;  // alpha << 24 | red << 16 | green << 8 | blue
    float u, v;
};

enum class GfxPrimitive : uint8_t { TriangleStrip, TriangleList };

enum : uint32_t { kClearTarget = 1, kClearDepth = 2 };

enum class PresentResult : uint8_t { Ok, Lost, Failed };

class GfxDevice {
public:
    virtual ~GfxDevice() = default;

    // Makes the device for the window at that level, replacing any device this object holds (its
    // textures are gone then). False when the level is not to be had.
    virtual bool Create(const GfxDeviceParams& params, GfxLevel level) = 0;
    // Releases the device and every texture; harmless when there is none.
    virtual void Release() = 0;
    virtual bool IsCreated() const = 0;
    // What the last failed call could say about the failure; never null.
    virtual const char* LastError() const = 0;
    virtual bool GetModeInfo(GfxModeInfo* info) const = 0;
    // Video memory in bytes, when the device can tell.
    virtual bool QueryVideoMemory(uint64_t* total, uint64_t* free) const = 0;

    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    virtual void SetClearValues(uint32_t color, float depth) = 0;
    // Clears the viewport's part of the target and/or depth buffer, whatever the depth-write state.
    virtual bool Clear(uint32_t flags) = 0;
    virtual PresentResult Present(bool vsync) = 0;
    // The rectangle that drawing and clearing are held to; vertices keep their target coordinates.
    virtual bool SetViewport(int32_t left, int32_t top, int32_t width, int32_t height) = 0;

    // False when the device refuses the value; the state is then as it was.
    virtual bool SetRenderState(RenderState state, uint32_t value) = 0;
    virtual bool SetStageState(StageState state, uint32_t value) = 0;

    // A texture of that size in that format, or 0 when the device does not offer it.
    virtual GfxTexture CreateTexture(int32_t width, int32_t height, TexFormat format) = 0;
    // The whole texture, top row first: width x height words 0xAARRGGBB, alpha 0 where the colour
    // key matched and 255 elsewhere.
    virtual bool WriteTexture(GfxTexture texture, const uint32_t* texels) = 0;
    virtual void DestroyTexture(GfxTexture texture) = 0;
    // Binds a texture to stage 0; 0 unbinds.
    virtual void BindTexture(GfxTexture texture) = 0;

    virtual bool Draw(GfxPrimitive primitive, const GfxVertex* vertices, int count) = 0;
    // One line of text with its top-left corner at (x, y) of the target, opaque, in 0xRRGGBB.
    virtual bool DrawText(int32_t x, int32_t y, uint32_t color, const char* text) = 0;

    // The target as it stands, top row first, 0xFFRRGGBB per pixel; for tests and diagnostics.
    virtual bool ReadTarget(std::vector<uint32_t>* pixels) = 0;
};

// The OpenGL device; it lives until the process ends.
GfxDevice& OpenGlDevice();
// The device the renderer uses: the OpenGL one unless a test installed another.
GfxDevice& CurrentGfxDevice();
// Installs a device (null restores the OpenGL one); returns the one it replaces, null for the
// OpenGL one.
GfxDevice* SetGfxDevice(GfxDevice* device);

// The letterbox rectangle of a target drawn into a drawable: the largest scale that fits with the
// aspect kept, centred. Width or height 0 when either size is empty.
struct GfxRect {
    int32_t left, top, width, height;
};
GfxRect FitTarget(int32_t targetWidth, int32_t targetHeight, int32_t drawableWidth, int32_t drawableHeight);

}  // namespace plat
