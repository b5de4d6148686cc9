// Fakes for the start-up and the frame loop: a recorded 3D device that refuses one screen mode,
// scripted time, input and dialogs, silent sound, and small archives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveFixture.h"
#include "platform/plat_audio.h"
#include "platform/plat_clock.h"
#include "platform/plat_dialog_script.h"
#include "platform/plat_gfx_record.h"
#include "platform/plat_input_script.h"
#include "src/base/SaveData.h"
#include "testkit/Files.h"
#include "testkit/ReportFixture.h"
#include "testkit/SaveDataFile.h"

namespace spinetest {

// The recording device, but a creation in `failMode` (0 window, 1 full screen; -1 none) fails.
class ModeFailingDevice final : public plat::GfxDevice {
public:
    explicit ModeFailingDevice(plat::RecordingGfxDevice& inner)
        : inner_(inner), previous_(plat::SetGfxDevice(this)) {}
    ~ModeFailingDevice() override { plat::SetGfxDevice(previous_); }

    int failMode = -1;
    int refusals = 0;

    bool Create(const plat::GfxDeviceParams& params, plat::GfxLevel level) override {
        if (params.mode == failMode) {
            ++refusals;
            inner_.Release();
            return false;
        }
        return inner_.Create(params, level);
    }
    void Release() override { inner_.Release(); }
    bool IsCreated() const override { return inner_.IsCreated(); }
    const char* LastError() const override { return inner_.LastError(); }
    bool GetModeInfo(plat::GfxModeInfo* info) const override { return inner_.GetModeInfo(info); }
    bool QueryVideoMemory(uint64_t* total, uint64_t* free) const override {
        return inner_.QueryVideoMemory(total, free);
    }
    bool BeginScene() override { return inner_.BeginScene(); }
    bool EndScene() override { return inner_.EndScene(); }
    void SetClearValues(uint32_t color, float depth) override { inner_.SetClearValues(color, depth); }
    bool Clear(uint32_t flags) override { return inner_.Clear(flags); }
    plat::PresentResult Present(bool vsync) override { return inner_.Present(vsync); }
    bool SetViewport(int32_t l, int32_t t, int32_t w, int32_t h) override {
        return inner_.SetViewport(l, t, w, h);
    }
    bool SetRenderState(plat::RenderState s, uint32_t v) override { return inner_.SetRenderState(s, v); }
    bool SetStageState(plat::StageState s, uint32_t v) override { return inner_.SetStageState(s, v); }
    plat::GfxTexture CreateTexture(int32_t w, int32_t h, plat::TexFormat f) override {
        return inner_.CreateTexture(w, h, f);
    }
    bool WriteTexture(plat::GfxTexture t, const uint32_t* texels) override {
        return inner_.WriteTexture(t, texels);
    }
    void DestroyTexture(plat::GfxTexture t) override { inner_.DestroyTexture(t); }
    void BindTexture(plat::GfxTexture t) override { inner_.BindTexture(t); }
    bool Draw(plat::GfxPrimitive p, const plat::GfxVertex* v, int n) override { return inner_.Draw(p, v, n); }
    bool DrawText(int32_t x, int32_t y, uint32_t c, const char* text) override {
        return inner_.DrawText(x, y, c, text);
    }
    bool ReadTarget(std::vector<uint32_t>* pixels) override { return inner_.ReadTarget(pixels); }

private:
    plat::RecordingGfxDevice& inner_;
    plat::GfxDevice* previous_;
};

// A fresh directory with its own Report.txt, where time, input, sound, the 3D device and the
// dialogs are all fakes.
struct SpineFixture : testkit::ReportFixture {
    plat::ScriptedClock clock{1000};
    plat::Clock* previousClock = nullptr;
    plat::InputScript input;
    plat::RecordingGfxDevice recorder;
    ModeFailingDevice device{recorder};
    plat::DialogScript dialogs;

    void SetUp() override {
        testkit::ReportFixture::SetUp();
        previousClock = plat::SetClock(&clock);
        plat::SetAudioBackend(plat::AudioBackend::Null);
    }
    void TearDown() override {
        plat::SetClock(previousClock);
        testkit::ReportFixture::TearDown();
    }

    // The recorded log lines from `from` on that begin with the prefix.
    std::vector<std::string> Since(size_t from, const std::string& prefix) const {
        std::vector<std::string> out;
        for (size_t i = from; i < recorder.log.size(); ++i)
            if (recorder.log[i].rfind(prefix, 0) == 0) out.push_back(recorder.log[i]);
        return out;
    }
};

using testkit::SavedDisplayMode;

// An archive with one small entry, enough for the reader to open it.
inline void WriteArchive(const std::string& path) {
    archivetest::Write(path, archivetest::Pack({{"probe.dat", archivetest::Bytes("probe")}}));
}

}  // namespace spinetest
