// Modal dialogs.
//
// Stands in for the system's dialog boxes made from resources. A dialog is a template (caption,
// size and controls in dialog units, font) and a procedure that receives the dialog messages with
// their original numbers: WM_INITDIALOG once, WM_COMMAND with the control id in wParam for every
// press, WM_TIMER with the timer id, WM_DESTROY when it has ended. RunDialog runs its own event
// loop until the procedure ends the dialog, so the caller's frame updates stop meanwhile; other
// threads (the music feeder) go on.
//
// Backends: Dear ImGui over SDL2 and OpenGL 3 (plat_dialog_imgui.cpp, the default) and any
// DialogBackend a test installs, such as the scripted one of plat_dialog_script.h.
// The ImGui backend draws over the owner window: its last frame (the 3D device's target) scaled as
// the device shows it, then the open dialogs centred on it, the top one active; a dialog without an
// owner gets a window of its own. Implemented controls: group boxes, labels, push buttons (one may
// be the default), radio buttons in groups (also drawn as push buttons, texts centred over several
// lines), read-only text fields that take the focus, and pictures. Keys: Esc sends Cancel (id 2);
// Enter presses the focused push button, else the default one (else sends OK); Tab, Shift+Tab and
// Space move the focus and press the focused control, unless the template leaves the keys to the
// procedure. Key presses keep the key-state table of plat_keys.h up to date (auto-repeats are not
// presses). A close request for the owner cancels every open dialog and reaches the owner's queue
// once the last one has ended. Timers run on the top dialog only. Without a display RunDialog
// answers the template's fallback result at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/plat_window.h"

namespace plat {

enum : uint32_t {
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,  // wParam: the control id
};
enum : int { IDOK = 1, IDCANCEL = 2 };

enum class ControlKind : uint8_t {
    GroupBox,
    Label,
    Button,
    DefaultButton,  // pressed by Enter unless a push button has the focus
    Radio,          // checks itself and unchecks the others of its group when pressed
    PushRadio,      // a radio button drawn as a push button that stays down while checked
    ReadOnlyField,  // bordered text that takes the focus by a click
    Picture,
};

enum : uint8_t {
    kControlGroupStart = 1,    // radios: the first of a group; the group runs to the next first
    kControlCentred = 2,       // the text centred, line by line
    kControlRightAligned = 4,  // labels: the text against the right edge
};

struct DialogControl {
    int id = -1;  // -1 for controls nobody addresses
    ControlKind kind = ControlKind::Label;
    const char* text = "";                    // "\n" breaks lines
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    uint8_t flags = 0;
};

enum : uint8_t {
    kDialogKeysToProcedure = 1,  // only Esc and Enter act; other keys are left in the key-state table
};

struct DialogTemplate {
    const char* name = "";          // for reports
    const char* caption = nullptr;  // none: no caption bar
    int width = 0, height = 0;      // dialog units
    const char* fontFace = "";
    int fontPoints = 9;
    std::span<const DialogControl> controls;
    uint8_t flags = 0;
    int fallbackResult = IDCANCEL;  // the answer when the dialog cannot be shown
};

class Dialog;
// The answer is the procedure's own; only WM_INITDIALOG looks at it (see Dialog::Open).
using DialogProc = intptr_t (*)(Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// One open dialog: the state of its controls, its focus and timers. Procedures change it through
// the first group of calls; backends drive it through the second.
class Dialog {
public:
    struct Item {
        const DialogControl* control = nullptr;
        std::string text;
        bool checked = false;
        bool enabled = true;
        int imageWidth = 0, imageHeight = 0;
        std::vector<uint32_t> image;  // 0xAARRGGBB, top row first
        uint32_t imageRevision = 0;   // grows with every new image
    };

    Dialog(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc procedure, void* context);
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // --- for the procedure -------------------------------------------------------------------
    void End(int result);
    void SetCaption(const std::string& text) { caption_ = text; }
    void SetItemText(int id, const std::string& text);
    // "" for an unknown id.
    std::string GetItemText(int id) const;
    // Checks `check` and unchecks every other radio whose id lies in first..last.
    void CheckRadioButton(int first, int last, int check);
    void CheckButton(int id, bool checked);
    bool IsChecked(int id) const;
    void EnableItem(int id, bool enabled);
    bool IsEnabled(int id) const;
    // A control that cannot take the focus (labels, group boxes, disabled ones) leaves it as it is.
    void SetFocus(int id);
    // The focused control's id; 0 when none has the focus.
    int GetFocus() const;
    // WM_TIMER with the id every `ms` milliseconds (at least 1) until KillTimer; setting an id
    // again restarts it.
    void SetTimer(int id, uint32_t ms);
    void KillTimer(int id);
    void SetItemImage(int id, int width, int height, std::vector<uint32_t> pixels);
    WindowHandle Owner() const { return owner_; }
    void* Context() const { return context_; }

    // --- for the backends --------------------------------------------------------------------
    // WM_INITDIALOG; when the procedure answers non-zero and set no focus itself, the focus goes
    // to the first control that can take it.
    void Open(uint32_t now);
    // A press of the control: the focus moves to it, a radio checks itself, then WM_COMMAND.
    // Nothing for disabled controls and those that cannot be pressed.
    void Click(int id);
    void Command(int id);
    // A key press by virtual-key code; true when the dialog acted on it.
    bool PressKey(uint8_t vk, bool shift);
    // Sends WM_TIMER for every timer due at `now`, in id order, each at most once.
    void RunTimers(uint32_t now);
    // Milliseconds until the next timer is due (0 when one is due); -1 without timers.
    int32_t NextTimerIn(uint32_t now) const;
    // WM_DESTROY, once.
    void Close();

    const DialogTemplate& Template() const { return template_; }
    const std::string& Caption() const { return caption_; }
    const std::vector<Item>& Items() const { return items_; }
    // The index of the item with that id in Items(), -1 when there is none.
    int IndexOf(int id) const;
    // -1 when no item has the focus.
    int FocusIndex() const { return focus_; }
    bool Ended() const { return ended_; }
    int Result() const { return result_; }
    static bool CanFocus(const Item& item);
    static bool CanPress(const Item& item);

private:
    struct Timer {
        int id;
        uint32_t period;
        uint32_t due;
    };
    Item* Find(int id);
    const Item* Find(int id) const;
    void MoveFocus(int step);

    const DialogTemplate& template_;
    WindowHandle owner_;
    DialogProc procedure_;
    void* context_;
    std::string caption_;
    std::vector<Item> items_;
    std::vector<Timer> timers_;
    uint32_t now_ = 0;
    int focus_ = -1;
    bool focusSet_ = false;
    bool ended_ = false;
    bool closed_ = false;
    int result_ = 0;
};

// Runs the dialog modally; its result, or the template's fallback when it cannot be shown.
int RunDialog(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc procedure,
              void* context = nullptr);

// Dialogs are shown only where plat::HaveDisplay() (plat_debug.h) holds.

// The character the key types on the standard layout (letters as capitals, digits, punctuation,
// the keypad's operators, space); 0 for keys that type none. Stands in for the system's
// key-to-character mapping.
char KeyCharacter(uint8_t vk);

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // Opens the prepared dialog, runs it until it has ended, closes it; its result.
    virtual int Run(Dialog& dialog) = 0;
};
// Installs a backend (null restores the ImGui one); returns the one it replaces, null for that one.
DialogBackend* SetDialogBackend(DialogBackend* backend);
DialogBackend& ImGuiDialogBackend();

}  // namespace plat
