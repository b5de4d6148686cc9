// A 16-bit presenter that records what it is given, for tests of the 16-bit presentation.
//
// Stands in for the 3D device's presenter where no window or GL is wanted. It keeps a copy of the
// last frame shown and counts what it was asked to do. It can be told to refuse creation, to give
// the next presents chosen results (a lost present stays lost until a restore succeeds, as the
// real one does), and to fail restores. While it lives it is the current presenter
// (plat_present16.h); the one before it comes back when it dies.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/plat_present16.h"

namespace plat {

class RecordingPresenter16 final : public Presenter16 {
public:
    RecordingPresenter16();
    ~RecordingPresenter16() override;
    RecordingPresenter16(const RecordingPresenter16&) = delete;
    RecordingPresenter16& operator=(const RecordingPresenter16&) = delete;

    bool Create(const Present16Params& params) override;
    void Release() override;
    bool IsCreated() const override { return created_; }
    const char* LastError() const override { return error_.c_str(); }
    PresentResult Present(const uint16_t* pixels, int32_t pitch, bool vsync) override;
    bool Restore() override;

    // --- what it is told to do ---
    bool refuseCreate = false;
    std::deque<PresentResult> results;  // the answers of the next presents; Ok once empty
    int failingRestores = 0;            // this many restores fail

    // --- what it saw ---
    Present16Params params;
    int creations = 0;
    int releases = 0;
    int presents = 0;  // calls, whatever they answered
    int shown = 0;     // frames shown
    int restores = 0;  // calls
    bool lastVsync = false;
    std::vector<uint16_t> lastFrame;  // width x height, rows packed

private:
    Presenter16* previous_;
    bool created_ = false;
    bool lost_ = false;
    std::string error_;
};

}  // namespace plat
