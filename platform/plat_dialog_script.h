// Scripted dialogs, for tests.
//
// Stands in for the person at the dialogs of plat_dialog.h. Each dialog that opens takes the next
// step of the queue, in the order the dialogs open: a dialog opened from inside another one's
// step takes the following step while the outer step waits. A step gets the open dialog and acts
// through its backend calls (Click, PressKey, Command, RunTimers) and reads its state; a dialog
// that its step leaves open ends with the template's fallback result, and a dialog with no step
// left answers the fallback without opening, as where no dialog can be shown. Time starts at 0
// when a dialog opens; steps pass their own times to RunTimers. While the object lives it is the
// dialog backend; the one before comes back when it dies.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/plat_dialog.h"

namespace plat {

class DialogScript final : public DialogBackend {
public:
    using Step = std::function<void(Dialog&)>;

    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void Add(Step step) { steps_.push_back(std::move(step)); }
    int Run(Dialog& dialog) override;

    // The template names of the dialogs opened, in order.
    const std::vector<std::string>& Opened() const { return opened_; }
    size_t StepsLeft() const { return steps_.size(); }

private:
    std::deque<Step> steps_;
    std::vector<std::string> opened_;
    DialogBackend* previous_;
};

}  // namespace plat
