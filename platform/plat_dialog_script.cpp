/*
 * Runs each opened dialog against the next queued step.
 */
#include "platform/plat_dialog_script.h"

namespace plat {

DialogScript::DialogScript() : previous_(SetDialogBackend(this)) {}

DialogScript::~DialogScript() {
    SetDialogBackend(previous_);
}

int DialogScript::Run(Dialog& dialog) {
    if (steps_.empty()) return dialog.Template().fallbackResult;
    // The step leaves the queue before it runs, so a dialog opened inside it takes the following
    // step.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    opened_.push_back(dialog.Template().name);
    dialog.Open(0);
    if (!dialog.Ended()) step(dialog);
    if (!dialog.Ended()) dialog.End(dialog.Template().fallbackResult);
    dialog.Close();
    return dialog.Result();
}

}  // namespace plat
