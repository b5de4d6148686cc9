// The dialog backend over Dear ImGui (SDL2 platform backend, OpenGL 3 renderer backend).
//
// A session lasts while any dialog is open: one ImGui context and its GL objects, made in the GL
// context that draws the owner window (the 3D device's when it draws there, else one of our own),
// with the GL state the device relies on put back after every frame. Nested dialogs share the
// session; every frame draws the backdrop, then the dialogs from the bottom up. ImGui draws and
// hit-tests; focus, keys and commands are the Dialog's own (plat_dialog.cpp), applied between
// frames, because a press may open a nested dialog.
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/plat_debug.h"
#include "platform/plat_dialog.h"
#include "platform/plat_gfx.h"
#include "platform/plat_keys.h"

namespace plat {

namespace {

// The longest time in milliseconds that Run waits for an event before it draws again, about sixty
// frames a second.
constexpr uint32_t kFrameMs = 16;
// How many events one session holds back for the caller. Keep drops what comes after the first 64,
// so the list cannot grow without bound while a dialog stays open.
constexpr size_t kKeptEventLimit = 64;

// Classic dialog colours.
constexpr ImU32 kFace = IM_COL32(212, 208, 200, 255);
constexpr ImU32 kLight = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kShadow = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kDark = IM_COL32(64, 64, 64, 255);
constexpr ImU32 kText = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kGreyText = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kWindowBack = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kSelection = IM_COL32(10, 36, 106, 255);

// The GL state that the 3D device keeps between its calls and that we change around our frames.
class GlStateGuard {
public:
    // The 2D texture binding belongs to a texture unit, so the active unit is noted first, then
    // unit 0 is selected and its binding read. Unit 0 stays active afterwards, which is what
    // UploadTexture binds to. A guard needs a current GL context both here and in its destructor.
    GlStateGuard() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        scissor_ = glIsEnabled(GL_SCISSOR_TEST);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment_);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    }
    ~GlStateGuard() {
        // Unit 0's texture goes back before the active unit does. The other way round, the saved
        // name would be bound to whichever unit the device had selected. This relies on unit 0
        // still being the active one when the guard ends.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glActiveTexture(static_cast<GLenum>(activeTexture_));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment_);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, unpackRowLength_);
        glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
        if (scissor_)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        // The two framebuffer bindings are kept apart because the device may draw to one and read
        // from another, while Frame's bind to GL_FRAMEBUFFER replaces both at once.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
    }
    GlStateGuard(const GlStateGuard&) = delete;
    GlStateGuard& operator=(const GlStateGuard&) = delete;

private:
    GLint drawFramebuffer_ = 0, readFramebuffer_ = 0, viewport_[4] = {};
    GLboolean scissor_ = GL_FALSE;
    GLfloat clear_[4] = {};
    GLint unpackAlignment_ = 4, unpackRowLength_ = 0, activeTexture_ = GL_TEXTURE0, texture_ = 0;
};

// Makes a texture from 0xAARRGGBB pixels, top row first, and gives its name to the caller, who
// must delete it. It leaves the texture bound and the unpack settings changed, so callers hold a
// GlStateGuard around it. `pixels` must hold width * height values.
GLuint UploadTexture(int width, int height, const uint32_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The rows are packed without gaps. A row length left over from the device's own uploads would
    // make GL step through the array with the wrong stride.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // BGRA with the reversed packed type reads each pixel as one 32-bit number with blue in its
    // lowest byte, which matches 0xAARRGGBB whatever the byte order. 0xFF102030 becomes red 0x10,
    // green 0x20, blue 0x30, alpha 0xFF.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    return texture;
}

ImTextureID TextureId(GLuint texture) {
    // The OpenGL renderer backend takes a texture's GL name as its id.
    const intptr_t name = texture;
    return reinterpret_cast<ImTextureID>(name);  // NOLINT(performance-no-int-to-ptr)
}

// Tests a font path by opening it. ImGui's own loader asserts when a file cannot be opened, so
// only paths that pass here are handed to it.
bool Readable(const char* path) {
    if (FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// A free face close to the one the template names; null for ImGui's own.
const char* FontFileFor(const char* face) {
    static const char* const kSerif[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                                         "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"};
    static const char* const kSans[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
    // The match is by part of the name and is case-sensitive: "Times New Roman" picks the serif
    // list, and a null or other name the sans list.
    bool serif =
        face && (std::strstr(face, "Times") || std::strstr(face, "Serif") || std::strstr(face, "Roman"));
    for (const char* path : serif ? kSerif : kSans)
        if (Readable(path)) return path;
    // A serif request with no serif file installed still gets a scalable sans face before null is
    // returned and ImGui's built-in font is used.
    for (const char* path : kSans)
        if (Readable(path)) return path;
    return nullptr;
}

// One uploaded picture, keyed by its dialog and the item's index there. `revision` is the item's
// imageRevision at upload; when the two differ, PictureFor replaces the texture. The GL name is
// owned by the backend's list and deleted there or in End.
struct PictureTexture {
    const Dialog* dialog;
    int item;
    uint32_t revision;
    GLuint texture;
};

// Run is re-entrant: a procedure called from Open, Command, Click, PressKey or RunTimers may call
// RunDialog, which enters Run again on the same object. The members hold the shared session, set
// up by the outermost Run and cleared by End, while what belongs to one dialog stays local to its
// Run.
class ImGuiBackend final : public DialogBackend {
public:
    int Run(Dialog& dialog) override;

private:
    bool Begin(const Dialog& dialog);
    void End();
    bool MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void LoadFont(const DialogTemplate& dialogTemplate);
    ImVec2 DialogSize(const Dialog& dialog) const;
    // Dialog units in pixels, as the system's dialogs convert them.
    float UnitsX(int units) const { return std::round(static_cast<float>(units) * baseX_ / 4.0f); }
    // A vertical unit is an eighth of baseY_ and a horizontal one a quarter of baseX_. With bases
    // 6 and 13, a 50 by 14 unit button is 75 by 23 pixels (22.75 rounded).
    float UnitsY(int units) const { return std::round(static_cast<float>(units) * baseY_ / 8.0f); }
    void Frame(Dialog& top);
    void DrawDialog(Dialog& dialog, bool active, const ImVec2& centre);
    void DrawItem(ImDrawList* dl, const Dialog& dialog, int index, const ImVec2& min, const ImVec2& max,
                  bool active, bool pressed);
    void HandleEvent(const SDL_Event& e, Dialog& top);
    // Holds an event for the code that runs after the dialogs. It cannot go back to SDL's queue at
    // once, since Run's own polling would fetch it again and again.
    void Keep(const SDL_Event& e) {
        if (kept_.size() < kKeptEventLimit) kept_.push_back(e);
    }
    GLuint PictureFor(const Dialog& dialog, int index);

    // The number of Run calls in progress. The session begins when it is 0 and ends when it
    // returns to 0.
    int depth_ = 0;
    // The open dialogs from the bottom up, which is also the drawing order. The pointers are
    // borrowed; each Run pushes its dialog and pops it again before returning.
    std::vector<Dialog*> stack_;
    WindowHandle owner_ = nullptr;
    SDL_Window* window_ = nullptr;
    // Set when the session made window_ itself because the dialog has no owner. It decides who
    // destroys the window, where dialogs are placed, and what a close request means.
    bool ownWindow_ = false;
    SDL_GLContext context_ = nullptr;
    // False when context_ is borrowed from the device; End then leaves it alive.
    bool ownContext_ = false;
    SDL_Window* previousWindow_ = nullptr;
    SDL_GLContext previousContext_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    bool rendererReady_ = false;
    bool platformReady_ = false;
    GLuint backdrop_ = 0;
    int backdropWidth_ = 0, backdropHeight_ = 0;
    float scale_ = 1.0f;
    ImFont* font_ = nullptr;
    float baseX_ = 6.0f, baseY_ = 13.0f;  // the font's dialog base units in pixels
    std::vector<PictureTexture> pictures_;
    std::vector<SDL_Event> kept_;
    // A quit or a close of the owner was requested. It stays set until End, so each Run on the
    // stack sees it in turn and cancels its own dialog, the top one first.
    bool closing_ = false;
    // The id of the control pressed during the last frame, valid only while hasPendingClick_ is
    // set. DrawDialog writes it and Run applies it once the frame is finished.
    int pendingClick_ = 0;
    bool hasPendingClick_ = false;
};

int ImGuiBackend::Run(Dialog& dialog) {
    const int fallback = dialog.Template().fallbackResult;
    if (!HaveDisplay()) return fallback;
    // Only the outermost dialog sets up the session. When Begin fails part way, End releases what
    // was made so far, so each step of Begin must record its result in a member before the next
    // one can fail.
    if (depth_ == 0 && !Begin(dialog)) {
        End();
        return fallback;
    }
    // Depth and stack are updated before Open, because WM_INITDIALOG may already run a nested
    // dialog. That one must find the session in place and this dialog beneath it.
    ++depth_;
    stack_.push_back(&dialog);
    dialog.Open(SDL_GetTicks());
    // Local to this Run, so each open dialog gets one Cancel for a close request. A procedure that
    // does not end the dialog on it keeps running and is not asked again through this path.
    bool cancelSent = false;
    while (!dialog.Ended()) {
        if (closing_ && !cancelSent) {
            cancelSent = true;
            dialog.Command(IDCANCEL);
            continue;
        }
        Frame(dialog);
        // The flag is cleared before Click, because the press may open a nested dialog whose Run
        // tests the same flag. The frame is over by now, so the nested Run can start ImGui frames
        // of its own.
        if (hasPendingClick_) {
            hasPendingClick_ = false;
            dialog.Click(pendingClick_);
            continue;
        }
        int32_t wait = dialog.NextTimerIn(SDL_GetTicks());
        // Without timers the wait is a full frame; otherwise the time to the next timer, at most a
        // frame. 40 ms becomes 16, 5 stays 5, and 0 is raised to 1 in the call below.
        wait = wait < 0 ? static_cast<int32_t>(kFrameMs) : std::min<int32_t>(wait, kFrameMs);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, std::max<int32_t>(wait, 1))) {
            // The events already queued are handled together before the next frame. The test of
            // Ended stops as soon as one of them ends the dialog, leaving the rest in the queue
            // for the dialog beneath or the caller.
            HandleEvent(e, dialog);
            while (!dialog.Ended() && SDL_PollEvent(&e)) HandleEvent(e, dialog);
        }
        if (!dialog.Ended()) dialog.RunTimers(SDL_GetTicks());
    }
    // The dialog leaves the stack before WM_DESTROY is sent, so it is no longer drawn. End comes
    // after Close, while the result is still read from the dialog, which the caller owns.
    stack_.pop_back();
    --depth_;
    dialog.Close();
    if (depth_ == 0) End();
    return dialog.Result();
}

bool ImGuiBackend::Begin(const Dialog& dialog) {
    // A handle that no longer names a window counts as no owner, so the dialog gets a window of
    // its own.
    owner_ = IsWindow(dialog.Owner()) ? dialog.Owner() : nullptr;
    // Noted before anything else, because reading the device's target below can change the current
    // context. End makes this pair current again.
    previousWindow_ = SDL_GL_GetCurrentWindow();
    previousContext_ = SDL_GL_GetCurrentContext();
    int screenWidth = 0, screenHeight = 0;
    if (!GetScreenSize(&screenWidth, &screenHeight)) return false;

    std::vector<uint32_t> backdrop;
    if (owner_) {
        window_ = NativeWindow(owner_);
        // The owner's last frame, as the 3D device holds it; reading it makes the device's
        // context current when the device draws this window.
        GfxDevice& device = CurrentGfxDevice();
        GfxModeInfo info;
        if (device.IsCreated() && device.GetModeInfo(&info) && info.width > 0 && info.height > 0 &&
            device.ReadTarget(&backdrop) &&
            backdrop.size() == static_cast<size_t>(info.width) * static_cast<size_t>(info.height)) {
            backdropWidth_ = info.width;
            backdropHeight_ = info.height;
        } else {
            backdrop.clear();
        }
        // A context already current on the owner's window is borrowed, so that the dialogs draw
        // with the one that serves the window. If there is none, context_ stays null and one is
        // made further down.
        if (SDL_GL_GetCurrentWindow() == window_ && SDL_GL_GetCurrentContext())
            context_ = SDL_GL_GetCurrentContext();
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        // The scale follows the width that a 640 by 480 picture gets in the window: a fitted width
        // of 1280 gives 2.0, and fonts and controls double with it. A window without area falls
        // back to 1.
        GfxRect frame = FitTarget(640, 480, width, height);
        scale_ = frame.width > 0 ? static_cast<float>(frame.width) / 640.0f : 1.0f;
    }

    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from reading or writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The caller decides whether the cursor shows.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.WindowBorderSize = 1;
    style.Colors[ImGuiCol_WindowBg] = ImGui::ColorConvertU32ToFloat4(kFace);
    style.Colors[ImGuiCol_TitleBgActive] = ImGui::ColorConvertU32ToFloat4(kSelection);
    style.Colors[ImGuiCol_TitleBg] = ImGui::ColorConvertU32ToFloat4(kShadow);
    style.Colors[ImGuiCol_Text] = ImGui::ColorConvertU32ToFloat4(kText);
    // The font must be loaded before a window is made, because DialogSize needs its base units. It
    // is loaded once for the session, so nested dialogs are laid out with the first dialog's font
    // and units.
    LoadFont(dialog.Template());

    if (!owner_) {
        ImVec2 size = DialogSize(dialog);
        window_ = SDL_CreateWindow(dialog.Caption().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(size.x), static_cast<int>(size.y), SDL_WINDOW_OPENGL);
        if (!window_) return false;
        ownWindow_ = true;
    }
    if (!context_) {
        // SDL's GL attributes are global and keep what was last set. The reset stops settings from
        // an earlier context from carrying into this one, which needs 3.3 core to match the shader
        // version given to the renderer below.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            DebugOut("dialog: no OpenGL context: ");
            DebugOut(SDL_GetError());
            DebugOut("\n");
            return false;
        }
        ownContext_ = true;
    }
    if (!MakeCurrent()) return false;
    platformReady_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    {
        // Starting the renderer and uploading the backdrop both touch GL state, and the context
        // may be the device's, so the guard covers just these steps.
        GlStateGuard guard;
        rendererReady_ = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (rendererReady_ && !backdrop.empty())
            backdrop_ = UploadTexture(backdropWidth_, backdropHeight_, backdrop.data());
    }
    // Both flags are tested only after both starts were tried. End reads them one by one and shuts
    // down just the parts that did start.
    if (!platformReady_ || !rendererReady_) return false;
    if (ownWindow_) SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return true;
}

// Takes down the session in reverse order and resets the members for the next one. It also runs
// after a Begin that failed, hence the test before each step.
void ImGuiBackend::End() {
    if (imgui_) {
        if (context_ && MakeCurrent()) {
            GlStateGuard guard;
            // Textures and the renderer's GL objects can be deleted only while their context is
            // current. This matters most with a borrowed context, which lives on and would keep
            // them.
            for (const PictureTexture& p : pictures_) glDeleteTextures(1, &p.texture);
            if (backdrop_) glDeleteTextures(1, &backdrop_);
            if (rendererReady_) ImGui_ImplOpenGL3_Shutdown();
        }
        if (platformReady_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui_);
    }
    if (ownContext_ && context_) {
        // Our context is released before it is deleted, and the window is destroyed only after the
        // context that draws to it.
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (ownWindow_ && window_) SDL_DestroyWindow(window_);
    // Gives the caller back the context it had before the dialog; with none before, two nulls
    // leave no context current.
    SDL_GL_MakeCurrent(previousContext_ ? previousWindow_ : nullptr, previousContext_);
    // Now that no dialog loop can take them, the held events go back into SDL's queue in the order
    // they came. This is how the owner learns of a close request or a change of focus.
    for (SDL_Event& e : kept_) SDL_PushEvent(&e);

    pictures_.clear();
    kept_.clear();
    stack_.clear();
    imgui_ = nullptr;
    rendererReady_ = platformReady_ = false;
    owner_ = nullptr;
    window_ = nullptr;
    ownWindow_ = ownContext_ = false;
    context_ = nullptr;
    previousWindow_ = nullptr;
    previousContext_ = nullptr;
    backdrop_ = 0;
    backdropWidth_ = backdropHeight_ = 0;
    scale_ = 1.0f;
    font_ = nullptr;
    closing_ = false;
    hasPendingClick_ = false;
}

void ImGuiBackend::LoadFont(const DialogTemplate& dialogTemplate) {
    ImGuiIO& io = ImGui::GetIO();
    // Points at 96 pixels to the inch, scaled as the owner's frame is.
    float pixels =
        std::round(static_cast<float>(std::max(dialogTemplate.fontPoints, 6)) * 96.0f / 72.0f * scale_);
    ImFont* font = nullptr;
    if (const char* path = FontFileFor(dialogTemplate.fontFace))
        font = io.Fonts->AddFontFromFileTTF(path, pixels);
    if (!font) {
        ImFontConfig config;
        // The built-in font is designed at 13 pixels, so its size comes from the scale alone and
        // the template's points are ignored.
        config.SizePixels = std::round(13.0f * scale_);
        font = io.Fonts->AddFontDefault(&config);
    }
    io.Fonts->Build();
    font_ = font;
    // The base units of the system's dialogs: the font's height, and its mean letter width
    // rounded as that system rounds it.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Measured as one line: the huge maximum width and the wrap width of 0 keep ImGui from
    // breaking it.
    float letters = font->CalcTextSizeA(font->FontSize, 1e6f, 0.0f, kLetters).x;
    // 52 letters over 26 is twice the mean width, so adding 1 and halving rounds the mean to the
    // nearest pixel. A sum of 338 gives (13 + 1) / 2 = 7 for a mean of 6.5; 312 gives 6.5, floored
    // to 6.
    baseX_ = std::floor((letters / 26.0f + 1.0f) / 2.0f);
    // ImGui stores the descent as a negative number, so subtracting it adds the part below the
    // baseline.
    baseY_ = std::round(font->Ascent - font->Descent);
    baseX_ = std::max(baseX_, 1.0f);
    baseY_ = std::max(baseY_, 1.0f);
}

// The template's size covers only the area below the caption. The height added for a caption
// equals that of ImGui's title bar, so the controls keep their full space.
ImVec2 ImGuiBackend::DialogSize(const Dialog& dialog) const {
    const DialogTemplate& t = dialog.Template();
    float caption = t.caption ? font_->FontSize + ImGui::GetStyle().FramePadding.y * 2 : 0.0f;
    return ImVec2(UnitsX(t.width), UnitsY(t.height) + caption);
}

// Returns the texture for a picture item, uploading it when there is none or the item's revision
// has changed. An item without pixels gives 0 and leaves no entry, so DrawItem draws nothing for
// it.
GLuint ImGuiBackend::PictureFor(const Dialog& dialog, int index) {
    const Dialog::Item& item = dialog.Items()[static_cast<size_t>(index)];
    auto it = std::find_if(pictures_.begin(), pictures_.end(),
                           [&](const PictureTexture& p) { return p.dialog == &dialog && p.item == index; });
    if (it != pictures_.end() && it->revision == item.imageRevision) return it->texture;
    GlStateGuard guard;
    if (it != pictures_.end()) {
        glDeleteTextures(1, &it->texture);
        pictures_.erase(it);
    }
    if (item.image.empty()) return 0;
    GLuint texture = UploadTexture(item.imageWidth, item.imageHeight, item.image.data());
    pictures_.push_back(PictureTexture{&dialog, index, item.imageRevision, texture});
    return texture;
}

// Draws the whole stack once and shows it. Input gathered since the last frame takes effect here,
// as DrawDialog notes a press in pendingClick_. Only Run calls it, between events, so ImGui frames
// never nest.
void ImGuiBackend::Frame(Dialog& top) {
    if (!MakeCurrent()) return;
    GlStateGuard guard;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImVec2 centre(display.x / 2, display.y / 2);
    if (owner_) {
        // Without a backdrop the 640 by 480 shape that gave the scale is fitted instead, so the
        // dialogs still sit in the middle of the owner's picture area.
        int width = backdrop_ ? backdropWidth_ : 640, height = backdrop_ ? backdropHeight_ : 480;
        GfxRect r =
            FitTarget(width, height, static_cast<int32_t>(display.x), static_cast<int32_t>(display.y));
        const ImVec2 lo(static_cast<float>(r.left), static_cast<float>(r.top));
        const ImVec2 hi(static_cast<float>(r.left + r.width), static_cast<float>(r.top + r.height));
        centre = ImVec2((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
        if (backdrop_) ImGui::GetBackgroundDrawList()->AddImage(TextureId(backdrop_), lo, hi);
    }
    // Picture textures are made before the frame's draw lists refer to them.
    for (Dialog* d : stack_)
        for (size_t i = 0; i < d->Items().size(); ++i)
            if (d->Items()[i].control->kind == ControlKind::Picture) PictureFor(*d, static_cast<int>(i));
    // A dialog in a window of its own shows its caption as the window's title, also after it changed.
    if (ownWindow_ && top.Caption() != SDL_GetWindowTitle(window_))
        SDL_SetWindowTitle(window_, top.Caption().c_str());
    // In a window made for the dialog the centre is (-1, -1), which tells DrawDialog to place it
    // at the top left corner, since that window was sized to fit it.
    for (Dialog* d : stack_) DrawDialog(*d, d == &top, ownWindow_ ? ImVec2(-1, -1) : centre);
    ImGui::Render();

    int width = 0, height = 0;
    // The size in pixels, which on high-density displays can exceed the window size that ImGui's
    // coordinates use.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear respects the scissor box, so a box left by the device would clear only part of the
    // window.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window_);
}

// Draws one dialog as an ImGui window and watches its controls for presses. Only the active,
// topmost one takes the mouse; those beneath are drawn the same way but cannot be pressed.
void ImGuiBackend::DrawDialog(Dialog& dialog, bool active, const ImVec2& centre) {
    ImVec2 size = DialogSize(dialog);
    ImVec2 pos = centre.x < 0 ? ImVec2(0, 0)
                              : ImVec2(std::round(centre.x - size.x / 2), std::round(centre.y - size.y / 2));
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    if (active) ImGui::SetNextWindowFocus();
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    if (!dialog.Template().caption) flags |= ImGuiWindowFlags_NoTitleBar;
    if (!active) flags |= ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBringToFrontOnFocus;
    char name[320];
    // ImGui identifies a window by the part from "###" on, so the dialog's address keeps it the
    // same window when the caption changes, and two dialogs with equal captions stay apart.
    std::snprintf(name, sizeof name, "%s###dialog%p", dialog.Caption().c_str(), static_cast<void*>(&dialog));
    // Without padding the first cursor position is the corner just below the caption, the origin
    // from which the template measures its controls.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(name, nullptr, flags);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (size_t i = 0; i < dialog.Items().size(); ++i) {
        const Dialog::Item& item = dialog.Items()[i];
        const DialogControl& c = *item.control;
        ImVec2 min(origin.x + UnitsX(c.x), origin.y + UnitsY(c.y));
        // At least one pixel each way, because ImGui asserts on an invisible button without a
        // size.
        ImVec2 max(min.x + std::max(1.0f, UnitsX(c.width)), min.y + std::max(1.0f, UnitsY(c.height)));
        bool pressed = false;
        if (active && (Dialog::CanFocus(item) || Dialog::CanPress(item))) {
            ImGui::SetCursorScreenPos(min);
            // The buttons all share one label and control ids may repeat, as -1 does, so the index
            // makes each ImGui id unique within the dialog.
            ImGui::PushID(static_cast<int>(i));
            // True in the frame the mouse is released over the control it was pressed on. The
            // button is called before the flag is tested, so it is submitted every frame; the
            // first press noted wins until Run has applied it.
            if (ImGui::InvisibleButton("##control", ImVec2(max.x - min.x, max.y - min.y)) &&
                !hasPendingClick_) {
                hasPendingClick_ = true;
                pendingClick_ = c.id;
            }
            // The control looks pressed only while the mouse is held and still over it; dragging
            // off raises it again and releasing there presses nothing.
            pressed = ImGui::IsItemActive() && ImGui::IsItemHovered();
            ImGui::PopID();
        }
        DrawItem(dl, dialog, static_cast<int>(i), min, max, active, pressed);
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

// Draws a one-pixel bevel just inside the box, with `b` exclusive. Sunken swaps the light and dark
// sides, and the lower right edges are drawn last, so they own the shared corners.
void Raised(ImDrawList* dl, const ImVec2& a, const ImVec2& b, bool sunken) {
    ImU32 topLeft = sunken ? kShadow : kLight, bottomRight = sunken ? kLight : kDark;
    dl->AddLine(ImVec2(a.x, a.y), ImVec2(b.x - 1, a.y), topLeft);
    dl->AddLine(ImVec2(a.x, a.y), ImVec2(a.x, b.y - 1), topLeft);
    dl->AddLine(ImVec2(a.x, b.y - 1), ImVec2(b.x, b.y - 1), bottomRight);
    dl->AddLine(ImVec2(b.x - 1, a.y), ImVec2(b.x - 1, b.y), bottomRight);
}

// The focus mark of the system's dialogs: a dotted frame.
void Dotted(ImDrawList* dl, const ImVec2& a, const ImVec2& b) {
    // One-pixel squares two apart: from 10 to 15 they fall at 10, 12 and 14.
    for (float x = a.x; x < b.x; x += 2) {
        dl->AddRectFilled(ImVec2(x, a.y), ImVec2(x + 1, a.y + 1), kText);
        dl->AddRectFilled(ImVec2(x, b.y - 1), ImVec2(x + 1, b.y), kText);
    }
    for (float y = a.y; y < b.y; y += 2) {
        dl->AddRectFilled(ImVec2(a.x, y), ImVec2(a.x + 1, y + 1), kText);
        dl->AddRectFilled(ImVec2(b.x - 1, y), ImVec2(b.x, y + 1), kText);
    }
}

// Lines of the text centred in the box, or from its left edge; the block centred top to bottom.
// The box the text covers.
std::pair<ImVec2, ImVec2> Lines(ImDrawList* dl, const std::string& text, const ImVec2& a, const ImVec2& b,
                                bool centred, ImU32 colour) {
    std::vector<std::string> lines;
    size_t start = 0;
    // An empty text still gives one empty line, and a trailing line break adds one, so there is at
    // least one line and the returned box is never inverted.
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float lineHeight = ImGui::GetTextLineHeight();
    const float block = lineHeight * static_cast<float>(lines.size());
    // Two lines of 13 pixels in a box from 10 to 50 start at (10 + 50 - 26) / 2 = 17. A block
    // taller than the box sticks out evenly above and below.
    float y = std::round((a.y + b.y - block) / 2);
    // The horizontal bounds start reversed, at the box's far edges, so that the lines themselves
    // pull them to the extent of the text.
    ImVec2 lo(b.x, y), hi(a.x, y + block);
    for (const std::string& line : lines) {
        float w = ImGui::CalcTextSize(line.c_str()).x;
        float x = centred ? std::round((a.x + b.x - w) / 2) : a.x;
        dl->AddText(ImVec2(x, y), colour, line.c_str());
        lo.x = std::min(lo.x, x);
        hi.x = std::max(hi.x, x + w);
        y += lineHeight;
    }
    return {lo, hi};
}

// Draws one control from the dialog's state and changes nothing in it. `pressed` is the mouse held
// on the control, which is separate from the lasting `checked`. The focus shows only in the active
// dialog.
void ImGuiBackend::DrawItem(ImDrawList* dl, const Dialog& dialog, int index, const ImVec2& a, const ImVec2& b,
                            bool active, bool pressed) {
    const Dialog::Item& item = dialog.Items()[static_cast<size_t>(index)];
    const DialogControl& c = *item.control;
    const bool focused = active && dialog.FocusIndex() == index;
    const ImU32 ink = item.enabled ? kText : kGreyText;
    const bool centred = c.flags & kControlCentred;
    const float lineHeight = ImGui::GetTextLineHeight();
    switch (c.kind) {
        case ControlKind::GroupBox: {
            // The frame's top edge runs through the middle of the title's line, so the title sits
            // on the frame.
            float mid = std::round(a.y + lineHeight / 2);
            Raised(dl, ImVec2(a.x, mid), b, true);
            // A second bevel, shifted by one pixel and with its shades reversed, turns the line
            // into an engraved groove.
            Raised(dl, ImVec2(a.x + 1, mid + 1), ImVec2(b.x + 1, b.y + 1), false);
            if (!item.text.empty()) {
                ImVec2 t(a.x + baseX_, a.y);
                ImVec2 size = ImGui::CalcTextSize(item.text.c_str());
                // Paints over the frame behind the title with the dialog's face colour, two pixels
                // wider on each side, so the groove does not run through the letters.
                dl->AddRectFilled(ImVec2(t.x - 2, t.y), ImVec2(t.x + size.x + 2, t.y + size.y), kFace);
                dl->AddText(t, ink, item.text.c_str());
            }
            break;
        }
        case ControlKind::Label:
            // Centring wins over right alignment when both flags are set, and only centred labels
            // are also centred top to bottom; the others start at the top edge.
            if (centred)
                Lines(dl, item.text, a, b, true, ink);
            else if (c.flags & kControlRightAligned)
                dl->AddText(ImVec2(b.x - ImGui::CalcTextSize(item.text.c_str()).x, a.y), ink,
                            item.text.c_str());
            else
                dl->AddText(a, ink, item.text.c_str());
            break;
        case ControlKind::Button:
        case ControlKind::DefaultButton:
        case ControlKind::PushRadio: {
            bool down = pressed || (c.kind == ControlKind::PushRadio && item.checked);
            ImVec2 lo = a, hi = b;
            // The black outline marks the default button and a focused plain button. The bevel
            // then moves in by one pixel, so the button keeps its outer size.
            if (c.kind == ControlKind::DefaultButton || (focused && c.kind == ControlKind::Button)) {
                dl->AddRect(lo, hi, kText);
                lo = ImVec2(lo.x + 1, lo.y + 1);
                hi = ImVec2(hi.x - 1, hi.y - 1);
            }
            // The lighter face is for a push radio that is down because it is checked; while the
            // mouse holds it, it looks like any other pressed button.
            dl->AddRectFilled(lo, hi, down && c.kind == ControlKind::PushRadio && !pressed ? kLight : kFace);
            Raised(dl, lo, hi, down);
            ImVec2 shift = down ? ImVec2(1, 1) : ImVec2(0, 0);
            Lines(dl, item.text, ImVec2(lo.x + shift.x, lo.y + shift.y),
                  ImVec2(hi.x + shift.x, hi.y + shift.y), true, ink);
            if (focused) Dotted(dl, ImVec2(lo.x + 3, lo.y + 3), ImVec2(hi.x - 3, hi.y - 3));
            break;
        }
        case ControlKind::Radio: {
            float r = std::max(4.0f, std::round(lineHeight * 0.35f));
            ImVec2 dot(a.x + r + 1, std::round((a.y + b.y) / 2));
            dl->AddCircleFilled(dot, r, pressed ? kFace : kWindowBack);
            dl->AddCircle(dot, r, kShadow);
            if (item.checked) dl->AddCircleFilled(dot, r * 0.45f, ink);
            // With radius 4 the circle spans a.x + 1 to a.x + 9 and the text starts at a.x + 13,
            // leaving a gap of 4 pixels.
            ImVec2 textMin(a.x + 2 * r + 5, a.y);
            auto [lo, hi] = Lines(dl, item.text, textMin, b, centred, ink);
            if (focused) Dotted(dl, ImVec2(lo.x - 1, lo.y - 1), ImVec2(hi.x + 1, hi.y + 1));
            break;
        }
        case ControlKind::ReadOnlyField: {
            dl->AddRectFilled(a, b, kFace);
            Raised(dl, a, b, true);
            Raised(dl, ImVec2(a.x + 1, a.y + 1), ImVec2(b.x - 1, b.y - 1), true);
            ImVec2 t(a.x + 3, std::round((a.y + b.y - lineHeight) / 2));
            ImU32 colour = ink;
            if (focused) {
                // The focused field shows its text selected, as a field holding the focus does.
                float w = ImGui::CalcTextSize(item.text.c_str()).x;
                // An empty text still gets a bar four pixels wide (2 plus one on each side), so
                // the focus can be seen.
                dl->AddRectFilled(ImVec2(t.x - 1, t.y), ImVec2(t.x + std::max(w, 2.0f) + 1, t.y + lineHeight),
                                  kSelection);
                colour = kLight;
            }
            // Cuts a text longer than the field off inside its two-pixel border.
            dl->PushClipRect(ImVec2(a.x + 2, a.y + 2), ImVec2(b.x - 2, b.y - 2), true);
            dl->AddText(t, colour, item.text.c_str());
            dl->PopClipRect();
            break;
        }
        case ControlKind::Picture: {
            // Only looks the texture up. Frame has already called PictureFor for every picture on
            // the stack, so a miss means the item has no image yet.
            auto it = std::find_if(pictures_.begin(), pictures_.end(), [&](const PictureTexture& p) {
                return p.dialog == &dialog && p.item == index;
            });
            if (it == pictures_.end()) break;
            if (centred) {
                // At its own size in the middle of the control, clipped to it.
                const float w = static_cast<float>(item.imageWidth), h = static_cast<float>(item.imageHeight);
                const ImVec2 lo(std::round((a.x + b.x - w) / 2), std::round((a.y + b.y - h) / 2));
                dl->PushClipRect(a, b, true);
                dl->AddImage(TextureId(it->texture), lo, ImVec2(lo.x + w, lo.y + h));
                dl->PopClipRect();
            } else {
                dl->AddImage(TextureId(it->texture), a, b);
            }
            break;
        }
    }
}

// Sorts one event: mouse input goes to ImGui, key presses to the dialog, and what concerns the
// caller into kept_. Event types not named here are dropped while a dialog is open. A key press
// can run a nested dialog before this returns.
void ImGuiBackend::HandleEvent(const SDL_Event& e, Dialog& top) {
    const Uint32 ours = SDL_GetWindowID(window_);
    switch (e.type) {
        case SDL_QUIT:
            closing_ = true;
            Keep(e);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != ours) {
                // Events of other windows are not for the dialogs; they wait until the session
                // ends.
                Keep(e);
                break;
            }
            ImGui_ImplSDL2_ProcessEvent(&e);
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    if (ownWindow_) {
                        // The session's own window vanishes with it, so its close request only
                        // cancels the top dialog and is not passed on.
                        top.Command(IDCANCEL);
                    } else {
                        closing_ = true;
                        Keep(e);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    // The owner's activation follows them once the dialogs are gone.
                    if (!ownWindow_) Keep(e);
                    break;
                default:
                    break;  // every frame is drawn anew anyway
            }
            break;
        case SDL_KEYDOWN: {
            // Auto-repeats are skipped, so holding Enter or Space presses a control once.
            if (e.key.repeat) break;
            uint8_t vk = VkFromScancode(e.key.keysym.scancode);
            if (!vk) break;
            // The table is updated before PressKey, because the procedure it calls may look the
            // key up there, or may run a nested dialog first.
            SetKeyDown(vk, true);
            top.PressKey(vk, (e.key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        }
        case SDL_KEYUP:
            // Releases only update the table; the dialog acts on presses alone.
            if (uint8_t vk = VkFromScancode(e.key.keysym.scancode)) SetKeyDown(vk, false);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            ImGui_ImplSDL2_ProcessEvent(&e);
            break;
        default:
            break;
    }
}

}  // namespace

DialogBackend& ImGuiDialogBackend() {
    // Made on first use and kept until the program exits. Sessions follow one another on this one
    // object, which works because End resets its members.
    static ImGuiBackend backend;
    return backend;
}

}  // namespace plat
