/*
 * Walks a list of tests until one fails, turning the place of the failure into a level, and keeps
 * the replaceable probe behind ProbeDirectXVersion. A test puts an undo on the session for what it
 * obtains. RunProbeSteps empties that session before returning, whether the walk ended early or
 * not.
 */
#include "setup/DxProbe.h"

namespace {

LevelProbe g_levelProbe;

}  // namespace

bool IsDxLevelCode(uint32_t level) {
    switch (level) {
        case kDxLevelNone:
        case kDxLevel1:
        case kDxLevel2:
        case kDxLevel3:
        case kDxLevel5:
        case kDxLevel6:
        case kDxLevel61:
        case kDxLevel7:
        case kDxLevel8:
            return true;
        default:
            return false;
    }
}

void CProbeSession::ReleaseTo(size_t mark) {
    while (held_.size() > mark) {
        // An entry leaves the vector before it runs, so the session's size is already right during
        // the release. With three held and a mark of 1, the third runs, then the second.
        std::function<void()> release = std::move(held_.back());
        held_.pop_back();
        if (release) release();
    }
}

uint32_t RunProbeSteps(std::span<const ProbeStep> steps, uint32_t levelWhenAllPass, CProbeSession& session,
                       const ProbeHooks& hooks) {
    uint32_t level = levelWhenAllPass;
    for (const ProbeStep& step : steps) {
        if (hooks.beforeTest) hooks.beforeTest(step.levelOnFailure);
        std::string detail;
        if (!step.test(session, &detail)) {
            if (hooks.debugOut) {
                if (step.debugText) hooks.debugOut(step.debugText);
                if (!detail.empty()) hooks.debugOut((detail + "\n").c_str());
            }
            level = step.levelOnFailure;
            break;
        }
    }
    session.ReleaseTo(0);
    return level;
}

void SetLevelProbe(LevelProbe probe) {
    g_levelProbe = std::move(probe);
}

uint32_t ProbeDirectXVersion() {
    return g_levelProbe ? g_levelProbe() : kDxLevelNone;
}
