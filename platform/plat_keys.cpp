/*
 * Translates SDL scancodes into virtual-key bytes and keeps the up or down state of 256 keys.
 * VkFromScancode answers 0 for a scancode it has no key for and SetKeyDown ignores 0, so the
 * result of one can go straight into the other. A stored state is 0x80 for down and 0 for up, and
 * IsKeyDown and GetKeyboardState read those same bytes. SetKeyDown also maintains the side-less
 * Shift, Control and Alt entries, which the scancode table never yields.
 */
#include "platform/plat_keys.h"

#include <SDL_scancode.h>

#include <atomic>
#include <cstring>

namespace plat {

namespace {

// Indexed by scancode. The array is zeroed before the constructor body runs, so a scancode that
// gets no assignment stays 0, meaning no key.
struct ScancodeTable {
    uint8_t vk[SDL_NUM_SCANCODES] = {};
    ScancodeTable() {
        // Letter keys have the upper-case ASCII code as their virtual key, and SDL numbers the
        // letters in a row: i = 2 maps SDL_SCANCODE_C to 'C'.
        for (int i = 0; i < 26; ++i) vk[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
        // SDL places 0 after 9, while ASCII places it before 1, so 0 is set apart from the run.
        for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
        vk[SDL_SCANCODE_0] = '0';
        for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(VK_F1 + i);
        // SDL's F13 does not follow its F12, but the virtual keys run on: i = 0 gives VK_F1 + 12,
        // which is VK_F13.
        for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(VK_F1 + 12 + i);
        for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(VK_NUMPAD0 + 1 + i);
        vk[SDL_SCANCODE_KP_0] = VK_NUMPAD0;
        const struct {
            int sc;
            uint8_t vk;
        } rows[] = {
            {SDL_SCANCODE_RETURN, VK_RETURN},     {SDL_SCANCODE_KP_ENTER, VK_RETURN},
            {SDL_SCANCODE_ESCAPE, VK_ESCAPE},     {SDL_SCANCODE_BACKSPACE, VK_BACK},
            {SDL_SCANCODE_TAB, VK_TAB},           {SDL_SCANCODE_SPACE, VK_SPACE},
            {SDL_SCANCODE_LEFT, VK_LEFT},         {SDL_SCANCODE_RIGHT, VK_RIGHT},
            {SDL_SCANCODE_UP, VK_UP},             {SDL_SCANCODE_DOWN, VK_DOWN},
            {SDL_SCANCODE_INSERT, VK_INSERT},     {SDL_SCANCODE_DELETE, VK_DELETE},
            {SDL_SCANCODE_HOME, VK_HOME},         {SDL_SCANCODE_END, VK_END},
            {SDL_SCANCODE_PAGEUP, VK_PRIOR},      {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
            {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
            {SDL_SCANCODE_PAUSE, VK_PAUSE},       {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
            {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_CLEAR, VK_CLEAR},
            {SDL_SCANCODE_SELECT, VK_SELECT},     {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
            {SDL_SCANCODE_HELP, VK_HELP},         {SDL_SCANCODE_CANCEL, VK_CANCEL},
            {SDL_SCANCODE_LSHIFT, VK_LSHIFT},     {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
            {SDL_SCANCODE_LCTRL, VK_LCONTROL},    {SDL_SCANCODE_RCTRL, VK_RCONTROL},
            {SDL_SCANCODE_LALT, VK_LMENU},        {SDL_SCANCODE_RALT, VK_RMENU},
            {SDL_SCANCODE_LGUI, VK_LWIN},         {SDL_SCANCODE_RGUI, VK_RWIN},
            {SDL_SCANCODE_APPLICATION, VK_APPS},
            {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
            {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT}, {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
            {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
            {SDL_SCANCODE_SEMICOLON, VK_OEM_1},   {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
            {SDL_SCANCODE_COMMA, VK_OEM_COMMA},   {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
            {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD}, {SDL_SCANCODE_SLASH, VK_OEM_2},
            {SDL_SCANCODE_GRAVE, VK_OEM_3},       {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
            {SDL_SCANCODE_BACKSLASH, VK_OEM_5},   {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
            {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
        };
        for (const auto& r : rows) vk[r.sc] = r.vk;
    }
};

// Built at the first call; C++ makes the initialisation of a local static happen once even when
// threads race to it.
const ScancodeTable& Table() {
    static const ScancodeTable table;
    return table;
}

// Written by the event pump on the main thread; read there and by the input reader.
std::atomic<uint8_t> g_keys[256];

uint8_t GenericOf(uint8_t vk) {
    switch (vk) {
        case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU: case VK_RMENU: return VK_MENU;
        default: return 0;
    }
}

}  // namespace

uint8_t VkFromScancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return Table().vk[scancode];
}

// With both Shift keys down, releasing the left one stores 0 for VK_LSHIFT, but VK_RSHIFT still
// holds 0x80, so VK_SHIFT stays down until the right one is released too.
void SetKeyDown(uint8_t vk, bool down) {
    if (vk == 0) return;
    g_keys[vk].store(down ? 0x80 : 0, std::memory_order_relaxed);
    if (uint8_t generic = GenericOf(vk)) {
        // The right-hand key's code is the left one's plus 1 in all three pairs, which the load of
        // left + 1 relies on. The key's own state must already be stored, because it is one of the
        // two read here.
        uint8_t left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        bool either = g_keys[left].load(std::memory_order_relaxed) || g_keys[left + 1].load(std::memory_order_relaxed);
        g_keys[generic].store(either ? 0x80 : 0, std::memory_order_relaxed);
    }
}

bool IsKeyDown(uint8_t vk) { return g_keys[vk].load(std::memory_order_relaxed) & 0x80; }

// Each byte is loaded on its own, so a key changed during the copy may appear in either state; the
// 256 bytes are not one atomic snapshot.
void GetKeyboardState(uint8_t state[256]) {
    for (int i = 0; i < 256; ++i) state[i] = g_keys[i].load(std::memory_order_relaxed);
}

void ClearKeyboardState() {
    for (auto& k : g_keys) k.store(0, std::memory_order_relaxed);
}

}  // namespace plat
