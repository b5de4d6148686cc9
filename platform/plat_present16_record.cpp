/*
 * Installs itself as the current presenter when constructed and puts the previous one back when
 * destroyed, so nested recorders must end in the reverse order of their creation. Present counts
 * the call, checks the frame, takes the next scripted result and copies the frame only when that
 * result is Ok.
 */
#include "platform/plat_present16_record.h"

#include <algorithm>
#include <cstddef>

namespace plat {

RecordingPresenter16::RecordingPresenter16() : previous_(SetPresenter16(this)) {}

RecordingPresenter16::~RecordingPresenter16() {
    SetPresenter16(previous_);
}

bool RecordingPresenter16::Create(const Present16Params& p) {
    // Comes before the refusal, so a refused Create still drops, and counts as released, what was
    // held.
    Release();
    if (refuseCreate) {
        error_ = "refused by the test";
        return false;
    }
    params = p;
    created_ = true;
    ++creations;
    return true;
}

void RecordingPresenter16::Release() {
    if (created_) ++releases;
    created_ = false;
    lost_ = false;
}

PresentResult RecordingPresenter16::Present(const uint16_t* pixels, int32_t pitch, bool vsync) {
    ++presents;
    if (!created_ || !pixels || pitch < params.width) {
        error_ = "not created";
        return PresentResult::Failed;
    }
    // A present while lost takes nothing from `results`; the queued answers wait for a successful
    // Restore.
    if (lost_) return PresentResult::Lost;
    PresentResult result = PresentResult::Ok;
    if (!results.empty()) {
        result = results.front();
        results.pop_front();
    }
    if (result == PresentResult::Lost) {
        lost_ = true;
        error_ = "lost by the test";
    } else if (result == PresentResult::Failed) {
        error_ = "failed by the test";
    } else {
        const auto width = static_cast<size_t>(params.width);
        lastFrame.resize(width * static_cast<size_t>(params.height));
        for (size_t y = 0; y < static_cast<size_t>(params.height); ++y)
            std::copy_n(pixels + y * static_cast<size_t>(pitch), width,
                        lastFrame.begin() + static_cast<ptrdiff_t>(y * width));
        lastVsync = vsync;
        ++shown;
    }
    return result;
}

bool RecordingPresenter16::Restore() {
    ++restores;
    // A failing attempt leaves lost_ set, so presents go on answering Lost.
    if (failingRestores > 0) {
        --failingRestores;
        error_ = "restore failed by the test";
        return false;
    }
    lost_ = false;
    // With nothing created there is nothing to restore, so the answer is false.
    return created_;
}

}  // namespace plat
