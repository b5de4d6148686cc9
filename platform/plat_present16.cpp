// The 16-bit presenter over the 3D device: the frame is widened through a table made once per
// format, written into one texture of the frame's size and drawn as one quad covering the
// device's target, point sampled with every blending, depth and keying state off.
#include "platform/plat_present16.h"

#include <string>
#include <vector>

namespace plat {

namespace {

// A channel of `bits` bits widened to 8 by repeating its top bits below it.
uint32_t Widen(uint32_t value, int bits) {
    // Needs a value that fits in `bits`, and bits from 4 to 8 so that one repeat fills the gap.
    // Five bits 10101 (0x15) become 0xA8, then 0xA8 | 0x05 = 0xAD; 0x1F becomes 0xFF, so full
    // intensity stays full.
    const uint32_t v = value << (8 - bits);
    return v | v >> bits;
}

// Both device pointers are set after a lost present, so IsCreated still answers true then. A
// failed Restore leaves just lostDevice_, and a successful one just device_.
class DevicePresenter final : public Presenter16 {
public:
    bool Create(const Present16Params& params) override;
    void Release() override;
    bool IsCreated() const override { return device_ != nullptr; }
    const char* LastError() const override { return error_.c_str(); }
    PresentResult Present(const uint16_t* pixels, int32_t pitch, bool vsync) override;
    bool Restore() override;

private:
    // Answers false so that the bool methods can record the reason and leave in one statement;
    // Present uses it for the text alone.
    bool Fail(const std::string& what) {
        error_ = what;
        return false;
    }
    // The device, its texture and its states for the stored parameters.
    bool Make(GfxDevice& device);
    bool SetStates(GfxDevice& device);

    std::string error_;
    Present16Params params_;
    GfxDevice* device_ = nullptr;      // while made
    GfxDevice* lostDevice_ = nullptr;  // while lost: the device to make again
    GfxTexture texture_ = 0;
    std::vector<uint32_t> table_;  // pixel -> texel
    std::vector<uint32_t> texels_;
};

// What was held is released before the parameters are checked, so a failed Create leaves the
// presenter empty rather than with its former frame size.
bool DevicePresenter::Create(const Present16Params& params) {
    Release();
    if (params.width <= 0 || params.height <= 0) return Fail("no frame size");
    params_ = params;
    // One entry for each 16-bit value, so Present can index with any pixel without a range check
    // or a test of the format.
    table_.resize(0x10000);
    for (uint32_t p = 0; p < 0x10000; ++p) table_[p] = ExpandPixel16(params.format, static_cast<uint16_t>(p));
    // Sized once here, so Present overwrites it without allocating. The factors are widened before
    // multiplying so the product is formed in size_t.
    texels_.assign(static_cast<size_t>(params.width) * static_cast<size_t>(params.height), 0);
    // The device current at this moment is the one kept: Present and Restore go on using it even
    // if another becomes current later.
    return Make(CurrentGfxDevice());
}

// Also used by Restore, so it relies only on params_ and leaves the tables alone. device_ is set
// last, once the device, texture and states have all succeeded.
bool DevicePresenter::Make(GfxDevice& device) {
    const GfxDeviceParams deviceParams{params_.window, params_.fullScreen, params_.width, params_.height};
    bool made = false;
    // Tries the levels in numeric order and stops at the first that the device accepts. If none
    // is, the error text reported is the one left after the last attempt.
    for (int level = 0; level < static_cast<int>(GfxLevel::Count) && !made; ++level)
        made = device.Create(deviceParams, static_cast<GfxLevel>(level));
    if (!made) return Fail(std::string("no device: ") + device.LastError());
    const TexFormat format = params_.format == PixelFormat16::RGB565 ? TexFormat::R5G6B5 : TexFormat::R5G5B5;
    texture_ = device.CreateTexture(params_.width, params_.height, format);
    if (!texture_ || !SetStates(device)) {
        // The reason is copied before the release, so the release cannot replace it.
        std::string why = std::string("no frame texture: ") + device.LastError();
        device.Release();
        texture_ = 0;
        return Fail(why);
    }
    device_ = &device;
    return true;
}

bool DevicePresenter::SetStates(GfxDevice& device) {
    // The texture alone, as it is: no blending, depth, keying or culling.
    return device.SetRenderState(RenderState::DepthEnable, 0) &&
           device.SetRenderState(RenderState::DepthWrite, 0) &&
           device.SetRenderState(RenderState::AlphaBlendEnable, 0) &&
           device.SetRenderState(RenderState::AlphaTestEnable, 0) &&
           device.SetRenderState(RenderState::ColorKey, 0) &&
           device.SetRenderState(RenderState::CullMode, kCullNone) &&
           device.SetStageState(StageState::ColorOp, kTexOpSelectArg1) &&
           device.SetStageState(StageState::ColorArg1, kTexArgTexture) &&
           device.SetStageState(StageState::AlphaOp, kTexOpSelectArg1) &&
           device.SetStageState(StageState::AlphaArg1, kTexArgTexture) &&
           device.SetStageState(StageState::MagFilter, kFilterPoint) &&
           device.SetStageState(StageState::MinFilter, kFilterPoint) &&
           device.SetStageState(StageState::AddressU, kAddressClamp) &&
           device.SetStageState(StageState::AddressV, kAddressClamp);
}

// Can be called with nothing held, as Create does the first time. The texture goes before the
// device it belongs to; the error text is kept.
void DevicePresenter::Release() {
    if (device_) {
        if (texture_) device_->DestroyTexture(texture_);
        device_->Release();
    }
    device_ = nullptr;
    lostDevice_ = nullptr;
    texture_ = 0;
}

// The lost state is tested first, so a lost presenter answers Lost even for a null frame. The
// width is positive once created, so the pitch test also turns away zero and negative pitches.
PresentResult DevicePresenter::Present(const uint16_t* pixels, int32_t pitch, bool vsync) {
    if (lostDevice_) return PresentResult::Lost;
    if (!device_) {
        Fail("not created");
        return PresentResult::Failed;
    }
    if (!pixels || pitch < params_.width) {
        Fail("no frame");
        return PresentResult::Failed;
    }
    // The source advances by the pitch and the texels by the width, which drops any padding. With
    // width 640 and pitch 1024, row 2 is read from pixel 2048 and written from texel 1280.
    const auto width = static_cast<size_t>(params_.width);
    for (size_t y = 0; y < static_cast<size_t>(params_.height); ++y) {
        const uint16_t* in = pixels + y * static_cast<size_t>(pitch);
        uint32_t* out = texels_.data() + y * width;
        for (size_t x = 0; x < width; ++x) out[x] = table_[in[x]];
    }
    GfxDevice& device = *device_;
    if (!device.WriteTexture(texture_, texels_.data()) || !device.BeginScene()) {
        Fail(device.LastError());
        return PresentResult::Failed;
    }
    // Pixel centres on whole numbers: the quad's edges lie half a pixel outside them.
    const float right = static_cast<float>(params_.width) - 0.5f,
                bottom = static_cast<float>(params_.height) - 0.5f;
    // For a width of 640 the edges are -0.5 and 639.5, so the quad spans exactly 640 pixels and
    // the centre of pixel x falls on the centre of texel x. The corners go top left, top right,
    // bottom left, bottom right, as a two-triangle strip needs.
    const GfxVertex quad[4] = {
        {-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
        {right, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f},
        {-0.5f, bottom, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f},
        {right, bottom, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f},
    };
    device.BindTexture(texture_);
    const bool drawn = device.Draw(GfxPrimitive::TriangleStrip, quad, 4);
    // The text is taken before EndScene can change it, and the scene is closed even when the draw
    // failed, so that each successful BeginScene has its end.
    if (!drawn) Fail(device.LastError());
    device.EndScene();
    if (!drawn) return PresentResult::Failed;
    const PresentResult result = device.Present(vsync);
    if (result == PresentResult::Lost) {
        // device_ stays set so that Restore can release it; lostDevice_ is what makes the
        // following presents answer Lost.
        lostDevice_ = &device;
        Fail("device lost");
    } else if (result == PresentResult::Failed) {
        Fail(device.LastError());
    }
    return result;
}

// Rebuilds from the stored parameters, and does so even when nothing was lost. After an earlier
// failed attempt device_ is null and lostDevice_ alone tells which device to make.
bool DevicePresenter::Restore() {
    GfxDevice* device = lostDevice_ ? lostDevice_ : device_;
    if (!device) return Fail("not created");
    if (device_) device_->Release();
    device_ = nullptr;
    texture_ = 0;
    if (!Make(*device)) {
        // Remembered so that a later Restore can try again, and so that Present keeps answering
        // Lost instead of "not created".
        lostDevice_ = device;
        return false;
    }
    lostDevice_ = nullptr;
    return true;
}

Presenter16* g_installed = nullptr;

}  // namespace

// RGB565 0x8410 splits into red 16, green 32 and blue 16, which widen to 0x84, 0x82 and 0x84,
// giving 0xFF848284.
uint32_t ExpandPixel16(PixelFormat16 format, uint16_t pixel) {
    const uint32_t p = pixel;
    uint32_t red, green, blue;
    if (format == PixelFormat16::RGB565) {
        // No mask is needed: a 16-bit value shifted right by 11 is at most 31.
        red = Widen(p >> 11, 5);
        green = Widen(p >> 5 & 0x3F, 6);
        blue = Widen(p & 0x1F, 5);
    } else {
        red = Widen(p >> 10 & 0x1F, 5);
        green = Widen(p >> 5 & 0x1F, 5);
        blue = Widen(p & 0x1F, 5);
    }
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

Presenter16& DevicePresenter16() {
    // Never destroyed: a presentation object that lives until the process ends may release through it.
    static DevicePresenter* presenter = new DevicePresenter;
    return *presenter;
}

Presenter16& CurrentPresenter16() {
    return g_installed ? *g_installed : DevicePresenter16();
}

// The previous pointer is returned raw, null included, so a caller can pass it back later to
// restore exactly what was there.
Presenter16* SetPresenter16(Presenter16* presenter) {
    Presenter16* previous = g_installed;
    g_installed = presenter;
    return previous;
}

}  // namespace plat
