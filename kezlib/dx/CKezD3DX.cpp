/*
 * Keeps the display device, the texture slots and the cached states in step while the device is
 * made, lost and made again. Init allocates the slots and has to come before Create if textures
 * are to be loaded; Create makes the device, sets viewport and states, and then calls the derived
 * class's OnCreateDevice. Present after a loss and ResetDevice both go through Recreate, which
 * marks the loaded slots in reload_, calls Create and restores them. A null device_ turns scene,
 * loading and binding calls into no-ops or failures.
 */
#include "kezlib/dx/CKezD3DX.h"

#include <new>

#include "kezlib/KezReport.h"

namespace {

constexpr char kSource[] = "kezlib\\dx\\CKezD3DX";

// The process-wide state of the device library.
bool g_libraryReady = false;

constexpr const char* kLevelNames[] = {"Ｔ＆Ｌ\n", "ラスタライゼーション\n", "デフォルト\n", "２Ｄ\n",
                                       "リファレンス\n"};
// The names are indexed by the GfxLevel value, so their order must follow the enumerators; this
// checks only their number.
static_assert(std::size(kLevelNames) == static_cast<size_t>(plat::GfxLevel::Count));

}  // namespace

int KezCheckD3DXResult(bool ok, const char* callName, const plat::GfxDevice* device) {
    if (ok) return 1;
    KezErrorReportF(kSource, __LINE__, "ERROR[%s]:%s\n", callName ? callName : "?",
                    device ? device->LastError() : "?");
    return 0;
}

// A count below 1 is raised to 1, so the slot array is never empty.
CKezD3DX::CKezD3DX(int16_t slotCount) : slotCount_(slotCount < 1 ? int16_t{1} : slotCount) {}

CKezD3DX::~CKezD3DX() {
    // Both pointers are null once Uninit has run, which keeps it from running twice. In a
    // destructor the derived overrides are already out of reach, and the qualified name makes that
    // plain.
    if (slots_ || device_) CKezD3DX::Uninit();
}

int CKezD3DX::Init() {
    if (!g_libraryReady) {
        KezTrace("リリース用のD3DX.LIBを使用します\n");
        g_libraryReady = true;
    }
    // Releases textures and device while the old slot array still exists; the reset below destroys
    // it.
    ReleaseDevice();
    slots_.reset(new (std::nothrow) CKezD3DXTexture[slotCount_]);
    if (!slots_) {
        KezErrorReport("テクスチャーオブジェクトのメモリ確保に失敗\n", kSource, __LINE__);
        return 2;
    }
    // One flag per slot, all clear. Recreate indexes this by slot number, so its size has to match
    // the slot array.
    reload_.assign(static_cast<size_t>(slotCount_), 0);
    return 0;
}

int CKezD3DX::CreateAtFirstLevel(plat::GfxDevice& device) {
    plat::GfxDeviceParams params{params_.window, params_.mode, params_.width, params_.height};
    // Tries the levels in enumerator order and keeps the first that works. Refusals on the way are
    // not reported; an error appears only when the whole list has failed.
    for (size_t level = 0; level < std::size(kLevelNames); ++level) {
        if (device.Create(params, static_cast<plat::GfxLevel>(level))) {
            KezTraceF("仕様デバイス: %s", kLevelNames[level]);
            return 0;
        }
    }
    KezCheckD3DXResult(false, "Create", &device);
    KezErrorReport("デバイスの作成に失敗\n", kSource, __LINE__);
    return 3;
}

int CKezD3DX::Create(const KezDeviceParams& params) {
    KezTrace("CKezD3DX 初期化開始\n");
    ReleaseDevice();
    // Stored before the device is made, so that after a failed attempt Recreate can still try
    // again with the same window, size and mode.
    params_ = params;
    mode_ = params.mode;

    plat::GfxDevice& device = plat::CurrentGfxDevice();
    if (int result = CreateAtFirstLevel(device)) return result;
    // Set only after success. On failure it stays null from ReleaseDevice, and the other methods
    // see that there is no device.
    device_ = &device;

    plat::GfxModeInfo mode;
    device.GetModeInfo(&mode);
    modeInfo_ = KezModeInfo{mode.mode,      mode.colorBits,   mode.depthBits,
                            mode.alphaBits, mode.stencilBits, mode.backBufferCount,
                            mode.width,     mode.height,      mode.refreshRate};
    KezTraceF(
        "動作モード:%d\nビット深度 色数:%d Ｚバッファ:%d α:%d ステンシル:%d\nバックバッファ数:%d\n"
        "画面サイズ:%d*%d\nリフレッシュレート:%d\n",
        modeInfo_.mode, modeInfo_.colorBits, modeInfo_.depthBits, modeInfo_.alphaBits, modeInfo_.stencilBits,
        modeInfo_.backBufferCount, modeInfo_.width, modeInfo_.height, modeInfo_.refreshRate);
    uint64_t total = 0, free = 0;
    if (device.QueryVideoMemory(&total, &free))
        KezTraceF("VRAM - Total:%llubyte  Free:%llubyte\n", static_cast<unsigned long long>(total),
                  static_cast<unsigned long long>(free));

    // Takes the size the device reports, not the one requested.
    SetViewport(KezRect{0, 0, modeInfo_.width, modeInfo_.height});
    // The first device gets the defaults; later ones the states as the game left them.
    if (!renderDefaultsSet_) {
        SetDefaultRenderStates();
        renderDefaultsSet_ = true;
    } else {
        SendCachedRenderStates();
    }
    if (!stageDefaultsSet_) {
        SetDefaultTextureStageStates();
        stageDefaultsSet_ = true;
    } else {
        SendCachedStageStates();
    }
    // Has to precede the Clear below, which passes flags only and uses these values.
    device.SetClearValues(0, 1.0f);
    if (int result = OnCreateDevice(params)) return result;

    BeginScene();
    Clear(KEZ_CLEAR_TARGET | KEZ_CLEAR_DEPTH);
    EndScene();
    Present(1);
    KezTrace("CKezD3DX 初期化正常終了\n");
    return 0;
}

void CKezD3DX::ReleaseDevice() {
    // Textures are released before the device they were loaded on. The slot objects themselves
    // stay, ready to be filled again.
    if (slots_)
        for (int i = 0; i < slotCount_; ++i) slots_[i].Release();
    if (device_) device_->Release();
    device_ = nullptr;
}

void CKezD3DX::Uninit() {
    KezTrace("CKezD3DX 終了処理開始\n");
    ReleaseDevice();
    slots_.reset();
    reload_.clear();
    g_libraryReady = false;
    KezTrace("CKezD3DX 終了処理正常終了\n");
}

void CKezD3DX::Present(int vsync) {
    // With lost_ set the call goes on even without a device, so each present makes another
    // attempt. Before the first Create neither holds and nothing happens.
    if (!device_ && !lost_) return;
    plat::PresentResult result = device_ ? device_->Present(vsync != 0) : plat::PresentResult::Lost;
    if (result == plat::PresentResult::Lost) {
        // The frame is gone; the device comes back with every texture it held, or the next
        // present tries again.
        lost_ = true;
        if (Recreate(mode_, true)) lost_ = false;
    } else if (result == plat::PresentResult::Failed) {
        KezCheckD3DXResult(false, "Present", device_);
    }
    if (mode_ == 1 && gdiFlip_) FlipToGDISurface();
}

void CKezD3DX::FlipToGDISurface() {}

void CKezD3DX::BeginScene() {
    if (device_) KezCheckD3DXResult(device_->BeginScene(), "BeginScene", device_);
}

void CKezD3DX::EndScene() {
    if (device_) KezCheckD3DXResult(device_->EndScene(), "EndScene", device_);
}

int CKezD3DX::Clear(uint32_t flags) {
    if (!device_) return 0;
    return KezCheckD3DXResult(device_->Clear(flags), "Clear", device_);
}

void CKezD3DX::DrawDebugText(int x, int y, int red, int green, int blue, const char* text) {
    if (!device_) return;
    // Each channel keeps its low 8 bits: 256 becomes 0 instead of spilling into the next channel.
    uint32_t color = static_cast<uint32_t>(red & 0xFF) << 16 | static_cast<uint32_t>(green & 0xFF) << 8 |
                     static_cast<uint32_t>(blue & 0xFF);
    device_->DrawText(x, y, color, text);
}

// Loaded slots must be marked before Create, whose ReleaseDevice empties them. Marks are taken off
// only after Create has succeeded, so a failed attempt leaves them for the next one. Restore
// receives just the device, so each slot has to remember for itself what it held.
int CKezD3DX::Recreate(int32_t mode, bool traceReload) {
    // Slots that did not come back on an earlier try are still owed.
    if (slots_)
        for (int i = 0; i < slotCount_; ++i)
            if (slots_[i].HasSurface()) reload_[i] = 1;
    KezDeviceParams params = params_;
    params.mode = mode;
    if (Create(params) != 0) return 0;
    if (!slots_) return 1;
    if (traceReload) KezTrace("Texture Reload START!\n");
    // Affects only the closing trace line; the result is 1 whenever the device is back, even if a
    // slot failed to restore.
    bool all = true;
    for (int i = 0; i < slotCount_; ++i) {
        if (!reload_[i]) continue;
        reload_[i] = 0;
        if (!slots_[i].Restore(device_)) all = false;
    }
    if (traceReload && all) KezTrace("Texture Reload OK!!\n");
    return 1;
}

int CKezD3DX::ResetDevice() {
    // Any non-zero mode becomes 0, and 0 becomes 1. Create stores the new mode even when it fails,
    // so a second call then goes for the former one.
    return Recreate(params_.mode ? 0 : 1, false);
}

uint32_t CKezD3DX::LoadTexture(int slot, const KezTextureParams& params) {
    CKezD3DXTexture* texture = Slot(slot);
    if (!device_ || !texture) return kNoSlot;
    return texture->Load(device_, params) ? static_cast<uint32_t>(slot) : kNoSlot;
}

uint32_t CKezD3DX::LoadTextureAnySlot(const KezTextureParams& params) {
    if (!device_ || !slots_) return kNoSlot;
    // Takes the lowest free slot; when all are occupied the result is kNoSlot and nothing is
    // replaced.
    for (int i = 0; i < slotCount_; ++i)
        if (!slots_[i].HasSurface()) return LoadTexture(i, params);
    return kNoSlot;
}

void CKezD3DX::SetTexture(int stage, int32_t index) {
    if (!device_ || stage != 0) return;
    // The kNoSlot value 0xFFFF has the unbind bit set, so passing on the result of a failed load
    // unbinds the stage. So does -1.
    const CKezD3DXTexture* texture = (index & kUnbind) ? nullptr : GetSlot(index);
    device_->BindTexture(texture ? texture->GetSurface() : 0);
}

void CKezD3DX::ReleaseAllTextures() {
    if (slots_)
        for (int i = 0; i < slotCount_; ++i) slots_[i].Release();
}

void CKezD3DX::ReleaseTexture(int index) {
    if (CKezD3DXTexture* texture = Slot(index)) texture->Release();
}

void CKezD3DX::SetViewport(const KezRect& rect) {
    // Remembered even without a device, though the next Create replaces it with the full screen.
    viewport_ = rect;
    if (device_)
        KezCheckD3DXResult(
            device_->SetViewport(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
            "SetViewport", device_);
}

int CKezD3DX::SetRenderState(plat::RenderState state, uint32_t value) {
    int i = static_cast<int>(state);
    if (!device_ || i >= plat::kRenderStateCount) return 0;
    // Correct only while every state change goes through this class; a value set on the device
    // directly would leave the cache stale, and a needed send would be skipped here.
    if (renderStates_[i] == value) return 1;
    if (!device_->SetRenderState(state, value)) return 0;
    // Updated only after the device accepted the value, so a refused one is sent again on the next
    // call.
    renderStates_[i] = value;
    return 1;
}

uint32_t CKezD3DX::GetRenderState(plat::RenderState state) const {
    int i = static_cast<int>(state);
    // Answers from the cache without asking the device; a state out of range reads as 0.
    return i < plat::kRenderStateCount ? renderStates_[i] : 0;
}

int CKezD3DX::SetTextureStageState(plat::StageState state, uint32_t value) {
    int i = static_cast<int>(state);
    if (!device_ || i >= plat::kStageStateCount) return 0;
    if (stageStates_[i] == value) return 1;
    if (!device_->SetStageState(state, value)) return 0;
    stageStates_[i] = value;
    return 1;
}

uint32_t CKezD3DX::GetTextureStageState(plat::StageState state) const {
    int i = static_cast<int>(state);
    return i < plat::kStageStateCount ? stageStates_[i] : 0;
}

void CKezD3DX::SetDefaultRenderStates() {
    // Fills the cache directly and then sends everything. Going through SetRenderState would skip
    // values the cache already holds: it starts as zeros, so a default of 0 would never reach the
    // device.
    for (int i = 0; i < plat::kRenderStateCount; ++i)
        renderStates_[i] = plat::DefaultRenderState(static_cast<plat::RenderState>(i));
    SendCachedRenderStates();
}

void CKezD3DX::SetDefaultTextureStageStates() {
    for (int i = 0; i < plat::kStageStateCount; ++i)
        stageStates_[i] = plat::DefaultStageState(static_cast<plat::StageState>(i));
    SendCachedStageStates();
}

// A value that the device refuses leaves it at what a new device holds, and so does the cache.
void CKezD3DX::SendCachedRenderStates() {
    if (!device_) return;
    for (int i = 0; i < plat::kRenderStateCount; ++i) {
        auto state = static_cast<plat::RenderState>(i);
        if (!device_->SetRenderState(state, renderStates_[i]))
            renderStates_[i] = plat::DefaultRenderState(state);
    }
}

void CKezD3DX::SendCachedStageStates() {
    if (!device_) return;
    for (int i = 0; i < plat::kStageStateCount; ++i) {
        auto state = static_cast<plat::StageState>(i);
        // Falling back to the default keeps the equality test in SetTextureStageState truthful
        // after a refusal.
        if (!device_->SetStageState(state, stageStates_[i])) stageStates_[i] = plat::DefaultStageState(state);
    }
}

int CKezD3DX::GetModeInfo(KezModeInfo* info) const {
    // modeInfo_ keeps its old values after a release, so the device test is what stops stale
    // figures from being handed out.
    if (!device_ || !info) return 0;
    *info = modeInfo_;
    return 1;
}

CKezD3DXTexture* CKezD3DX::Slot(int index) {
    // Null before Init and after Uninit as well as outside the range, so callers need just this
    // one test.
    return slots_ && index >= 0 && index < slotCount_ ? &slots_[index] : nullptr;
}

const CKezD3DXTexture* CKezD3DX::GetSlot(int index) const {
    return slots_ && index >= 0 && index < slotCount_ ? &slots_[index] : nullptr;
}
