// The dialog state shared by every backend, and the choice of backend.
#include "platform/plat_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "platform/plat_keys.h"

namespace plat {

namespace {

// Null selects the ImGui backend in RunDialog.
DialogBackend* g_backend = nullptr;

bool IsRadio(ControlKind kind) {
    return kind == ControlKind::Radio || kind == ControlKind::PushRadio;
}
bool IsPushButton(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::DefaultButton;
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc procedure, void* context)
    : template_(dialogTemplate),
      owner_(owner),
      procedure_(procedure),
      context_(context),
      caption_(dialogTemplate.caption ? dialogTemplate.caption : "") {
    items_.reserve(dialogTemplate.controls.size());
    for (const DialogControl& control : dialogTemplate.controls) {
        Item item;
        // Points into the caller's template, so its controls must outlive the dialog.
        item.control = &control;
        item.text = control.text ? control.text : "";
        items_.push_back(std::move(item));
    }
}

// Read-only fields can hold the focus although CanPress refuses them.
bool Dialog::CanFocus(const Item& item) {
    switch (item.control->kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
        case ControlKind::Radio:
        case ControlKind::PushRadio:
        case ControlKind::ReadOnlyField:
            return item.enabled;
        default:
            return false;
    }
}

bool Dialog::CanPress(const Item& item) {
    ControlKind kind = item.control->kind;
    return item.enabled && (IsPushButton(kind) || IsRadio(kind));
}

// The first control wins when ids repeat; -1 means there is none.
int Dialog::IndexOf(int id) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].control->id == id) return static_cast<int>(i);
    return -1;
}

Dialog::Item* Dialog::Find(int id) {
    int i = IndexOf(id);
    return i < 0 ? nullptr : &items_[static_cast<size_t>(i)];
}

const Dialog::Item* Dialog::Find(int id) const {
    int i = IndexOf(id);
    return i < 0 ? nullptr : &items_[static_cast<size_t>(i)];
}

// Only records the outcome, and the first result stands: later calls change nothing. Afterwards
// clicks, keys, commands and timer ticks no longer reach the procedure, but Close still does.
void Dialog::End(int result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

void Dialog::SetItemText(int id, const std::string& text) {
    if (Item* item = Find(id)) item->text = text;
}

std::string Dialog::GetItemText(int id) const {
    const Item* item = Find(id);
    return item ? item->text : std::string();
}

// Goes by id, both ends included, and ignores group starts. With first 10, last 12 and check 11,
// radio 11 is set while 10 and 12 are cleared; a check outside the range clears them all.
void Dialog::CheckRadioButton(int first, int last, int check) {
    for (Item& item : items_) {
        int id = item.control->id;
        if (id >= first && id <= last && IsRadio(item.control->kind)) item.checked = id == check;
    }
}

void Dialog::CheckButton(int id, bool checked) {
    if (Item* item = Find(id)) item->checked = checked;
}

bool Dialog::IsChecked(int id) const {
    const Item* item = Find(id);
    return item && item->checked;
}

void Dialog::EnableItem(int id, bool enabled) {
    Item* item = Find(id);
    if (!item) return;
    item->enabled = enabled;
    // A disabled control cannot keep the focus; it passes to the next one that can take it.
    if (!enabled && focus_ == IndexOf(id)) MoveFocus(1);
}

bool Dialog::IsEnabled(int id) const {
    const Item* item = Find(id);
    return item && item->enabled;
}

// An unknown id, or a control that cannot take the focus, leaves everything as it was. focusSet_
// tells Open that the procedure made its own choice.
void Dialog::SetFocus(int id) {
    int i = IndexOf(id);
    if (i < 0 || !CanFocus(items_[static_cast<size_t>(i)])) return;
    focus_ = i;
    focusSet_ = true;
}

int Dialog::GetFocus() const {
    return focus_ < 0 ? 0 : items_[static_cast<size_t>(focus_)].control->id;
}

// Setting an existing id restarts that timer. The period counts from now_, the time last passed to
// Open or RunTimers, not from a fresh clock reading: with now_ at 1000 and ms at 250 it is due at
// 1250.
void Dialog::SetTimer(int id, uint32_t ms) {
    ms = std::max<uint32_t>(ms, 1);
    KillTimer(id);
    Timer timer{id, ms, now_ + ms};
    // Kept sorted by id, so timers due in the same round tick in id order, not in order of their
    // due times.
    timers_.insert(std::upper_bound(timers_.begin(), timers_.end(), timer,
                                    [](const Timer& a, const Timer& b) { return a.id < b.id; }),
                   timer);
}

void Dialog::KillTimer(int id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

// Pixels that do not match the given size clear the image. The revision rises either way, so a
// change can be noticed without comparing pixels.
void Dialog::SetItemImage(int id, int width, int height, std::vector<uint32_t> pixels) {
    Item* item = Find(id);
    if (!item) return;
    bool fits =
        width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    item->imageWidth = fits ? width : 0;
    item->imageHeight = fits ? height : 0;
    item->image = fits ? std::move(pixels) : std::vector<uint32_t>();
    item->imageRevision += 1;
}

void Dialog::Open(uint32_t now) {
    now_ = now;
    focusSet_ = false;
    intptr_t answer = procedure_(*this, WM_INITDIALOG, 0, 0);
    // A nonzero answer asks for the default focus, the first control able to take it; a zero
    // answer leaves the focus alone.
    if (answer != 0 && !focusSet_ && focus_ < 0) MoveFocus(1);
}

// Focus and radio marks are updated before the command is sent, so the procedure already sees the
// new state.
void Dialog::Click(int id) {
    if (ended_) return;
    int i = IndexOf(id);
    if (i < 0) return;
    Item& item = items_[static_cast<size_t>(i)];
    if (!item.enabled) return;
    if (CanFocus(item)) focus_ = i;
    if (IsRadio(item.control->kind)) {
        // The group: back to the nearest first-of-group, on to the next one.
        size_t begin = static_cast<size_t>(i);
        while (begin > 0 && !(items_[begin].control->flags & kControlGroupStart)) --begin;
        // With six controls and group starts at 0 and 3, a click on 4 gives begin 3 and end 6, so
        // radios among 0 to 2 keep their marks.
        size_t end = static_cast<size_t>(i) + 1;
        while (end < items_.size() && !(items_[end].control->flags & kControlGroupStart)) ++end;
        for (size_t k = begin; k < end; ++k)
            if (IsRadio(items_[k].control->kind)) items_[k].checked = k == static_cast<size_t>(i);
    }
    if (CanPress(item)) Command(id);
}

// Only the low 16 bits of the id are passed on, so -1 would arrive as 65535.
void Dialog::Command(int id) {
    if (!ended_) procedure_(*this, WM_COMMAND, static_cast<uintptr_t>(static_cast<uint32_t>(id) & 0xFFFF), 0);
}

// Returns whether the key was used up. Escape and Enter are handled even with
// kDialogKeysToProcedure set; that flag only holds back Tab and Space.
bool Dialog::PressKey(uint8_t vk, bool shift) {
    if (ended_) return false;
    const Item* focused = focus_ < 0 ? nullptr : &items_[static_cast<size_t>(focus_)];
    if (vk == VK_ESCAPE) {
        Command(IDCANCEL);
        return true;
    }
    if (vk == VK_RETURN) {
        // The focus stays where it is.
        if (focused && IsPushButton(focused->control->kind)) {
            Command(focused->control->id);
            return true;
        }
        for (const Item& item : items_)
            if (item.control->kind == ControlKind::DefaultButton) {
                // A disabled default button makes Enter do nothing, as a click on it would.
                if (item.enabled) Command(item.control->id);
                return true;
            }
        // Reached only if the template has no default button at all.
        Command(IDOK);
        return true;
    }
    if (template_.flags & kDialogKeysToProcedure) return false;
    if (vk == VK_TAB) {
        MoveFocus(shift ? -1 : 1);
        return true;
    }
    // Goes through Click so that a focused radio also clears the rest of its group.
    if (vk == VK_SPACE && focused && CanPress(*focused)) {
        Click(focused->control->id);
        return true;
    }
    return false;
}

void Dialog::MoveFocus(int step) {
    const int n = static_cast<int>(items_.size());
    if (n == 0) return;
    // Without a focus, the start is chosen so that the first step lands on an end: forward gives
    // -1 + 1 = 0, backward gives 0 - 1, which wraps to n - 1.
    int start = focus_ < 0 ? (step > 0 ? -1 : 0) : focus_;
    // Running k up to n tries the starting control last, so it keeps the focus if no other can
    // take it.
    for (int k = 1; k <= n; ++k) {
        int i = ((start + step * k) % n + n) % n;
        if (CanFocus(items_[static_cast<size_t>(i)])) {
            focus_ = i;
            return;
        }
    }
    focus_ = -1;
}

void Dialog::RunTimers(uint32_t now) {
    now_ = now;
    // Due ids are gathered first because the procedure may set or kill timers, which alters
    // timers_ during the round.
    std::vector<int> due;
    // The signed difference copes with the clock's wrap: with now at 4294967290 and due at 5 it is
    // -11, so the timer still waits.
    for (const Timer& t : timers_)
        if (static_cast<int32_t>(now - t.due) >= 0) due.push_back(t.id);
    for (int id : due) {
        if (ended_) return;
        auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
        // Killed or set anew by an earlier tick of this round.
        if (it == timers_.end() || static_cast<int32_t>(now - it->due) < 0) continue;
        // A late tick does not bring a burst of the ones missed.
        it->due = now + it->period;
        // The procedure may change timers_ and invalidate the iterator, so the next due time is
        // stored before this call.
        procedure_(*this, WM_TIMER, static_cast<uintptr_t>(id), 0);
    }
}

// Gives -1 without timers and 0 when one is overdue, so the two cases stay distinct.
int32_t Dialog::NextTimerIn(uint32_t now) const {
    int32_t next = -1;
    for (const Timer& t : timers_) {
        int32_t in = std::max<int32_t>(0, static_cast<int32_t>(t.due - now));
        if (next < 0 || in < next) next = in;
    }
    return next;
}

void Dialog::Close() {
    if (closed_) return;
    // Set before the procedure runs, so a Close from inside it does not send WM_DESTROY again.
    closed_ = true;
    timers_.clear();
    procedure_(*this, WM_DESTROY, 0, 0);
}

// Without a procedure no dialog is built and the template's fallback is the result. Otherwise the
// dialog lives on this stack frame, so no pointer to it may be kept after Run returns.
int RunDialog(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc procedure, void* context) {
    if (!procedure) return dialogTemplate.fallbackResult;
    Dialog dialog(dialogTemplate, owner, procedure, context);
    return (g_backend ? *g_backend : ImGuiDialogBackend()).Run(dialog);
}

DialogBackend* SetDialogBackend(DialogBackend* backend) {
    DialogBackend* previous = g_backend;
    g_backend = backend;
    return previous;
}

// Digit and letter key codes equal their ASCII codes, so letters come out in upper case.
// Punctuation follows the unshifted US layout, and 0 means the key has no character here.
char KeyCharacter(uint8_t vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<char>(vk);
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        case VK_OEM_1:
            return ';';
        case VK_OEM_PLUS:
            return '=';
        case VK_OEM_COMMA:
            return ',';
        case VK_OEM_MINUS:
            return '-';
        case VK_OEM_PERIOD:
            return '.';
        case VK_OEM_2:
            return '/';
        case VK_OEM_3:
            return '`';
        case VK_OEM_4:
            return '[';
        case VK_OEM_5:
            return '\\';
        case VK_OEM_6:
            return ']';
        case VK_OEM_7:
            return '\'';
        default:
            return 0;
    }
}

}  // namespace plat
