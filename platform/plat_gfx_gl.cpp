// The 3D device over OpenGL 3.3 core.
//
// Every frame is drawn into a framebuffer object of the mode's size (16-bit colour when the driver
// can render into it, like the original 16-bit device, with a 24-bit depth buffer); Present blits
// it into the window. The fixed-function texture stage, colour keying and alpha test live in one
// shader pair whose uniforms follow the states; blending, depth, culling and filtering map onto GL
// state. Draws between two state changes go to GL as one triangle list (GL keeps the order of
// primitives within a draw, so blending comes out the same), and vertices stream through a ring
// buffer written without synchronisation, so an upload never waits for the draws before it.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/plat_gfx.h"
#include "platform/plat_gfx_font.h"

namespace plat {

namespace {

// Positions arrive already projected to pixels. Multiplying by w cancels GL's divide, so they land
// where the caller put them while colours and texture coordinates still interpolate in
// perspective. On a 640-wide target x = 0 becomes 0.5 * 2 / 640 - 1, about -0.998, the centre of
// the first column. Depth goes from 0..1 to GL's -1..1. The reciprocal w must not be 0, because
// the shader divides by it.
constexpr char kVertexShader[] = R"(#version 330 core
layout(location = 0) in vec4 aPosition;  // x, y in target pixels, z, reciprocal w
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform vec2 uTargetSize;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    // The caller puts pixel centres on whole numbers, GL on halves.
    vec2 ndc = vec2((aPosition.x + 0.5) * 2.0 / uTargetSize.x - 1.0,
                    1.0 - (aPosition.y + 0.5) * 2.0 / uTargetSize.y);
    float w = 1.0 / aPosition.w;
    gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
    vColor = aColor;
    vTexCoord = aTexCoord;
}
)";

// Operation and argument numbers are those of plat_gfx.h.
constexpr char kFragmentShader[] = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uColorKey;
uniform ivec3 uColorStage;  // operation, argument 1, argument 2
uniform ivec3 uAlphaStage;
uniform int uAlphaFunc;     // 0 while the alpha test is off
uniform int uAlphaRef;
out vec4 fragColor;

vec4 Arg(int which, vec4 texel) { return which == 2 ? texel : vColor; }

vec4 Combine(ivec3 stage, vec4 texel) {
    if (stage.x == 2) return Arg(stage.y, texel);
    if (stage.x == 3) return Arg(stage.z, texel);
    if (stage.x == 4) return Arg(stage.y, texel) * Arg(stage.z, texel);
    return vColor;
}

bool Passes(int func, int value, int ref) {
    if (func == 1) return false;
    if (func == 2) return value < ref;
    if (func == 3) return value == ref;
    if (func == 4) return value <= ref;
    if (func == 5) return value > ref;
    if (func == 6) return value != ref;
    if (func == 7) return value >= ref;
    return true;
}

void main() {
    vec4 texel = vec4(1.0);
    if (uTextured) {
        texel = texture(uTexture, vTexCoord);
        // Alpha holds only the key mask: the texel formats have no alpha of their own.
        if (uColorKey && texel.a < 0.5) discard;
        texel.a = 1.0;
    }
    vec4 color = vec4(Combine(uColorStage, texel).rgb, Combine(uAlphaStage, texel).a);
    if (uAlphaFunc != 0 && !Passes(uAlphaFunc, int(color.a * 255.0 + 0.5), uAlphaRef)) discard;
    fragColor = color;
}
)";

// Text is cut out rather than blended: a texel below one half is dropped and the rest takes the
// vertex colour at full alpha. It pairs with the same vertex shader as the drawing program, so
// text uses the same pixel coordinates and vertex layout.
constexpr char kTextFragmentShader[] = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    if (texture(uFont, vTexCoord).r < 0.5) discard;
    fragColor = vec4(vColor.rgb, 1.0);
}
)";

// Capacity of the vertex buffer in vertices, 65536. A single upload must not be larger, since
// Stream can start the ring over but cannot split a run. Flush stays below it through
// kBatchVertices and DrawText through its own check.
constexpr int kRingVertices = 1 << 16;
// 12288 vertices, or 4096 triangles. It must stay a multiple of 3, so that a full batch ends on a
// whole triangle, and below kRingVertices, so that one batch fits the ring.
constexpr size_t kBatchVertices = size_t{6} * 2048;
constexpr int kFontColumns = 16;
// Rounded up so that a partly filled last row still counts: (95 + 15) / 16 gives 6 rows, which
// makes the atlas 128 by 60 texels.
constexpr int kFontRows = (kGfxFontGlyphCount + kFontColumns - 1) / kFontColumns;

// How a backend without the feature treats a state.
enum class Support : uint8_t {
    // A change to such a state flushes the batch first, because the triangles already gathered
    // belong to the old value.
    Applied,  // the device does it
    // The value is stored without a flush and without a check of its range.
    Any,      // cannot change what these vertices look like
    // Turning such a feature on is refused, so the caller learns that it is missing instead of
    // getting a wrong picture.
    OffOnly,  // the feature is missing: only 0 is taken
};

// Sorts the states for AcceptsRender and SetRenderState. A state that ApplyRenderState starts to
// handle must also be listed as Applied here; otherwise it falls to Any, its values go unchecked
// and a change would also affect triangles gathered earlier.
Support RenderSupport(RenderState state) {
    switch (state) {
        case RenderState::DepthEnable:
        case RenderState::DepthWrite:
        case RenderState::DepthFunc:
        case RenderState::AlphaBlendEnable:
        case RenderState::SrcBlend:
        case RenderState::DestBlend:
        case RenderState::AlphaTestEnable:
        case RenderState::AlphaFunc:
        case RenderState::AlphaRef:
        case RenderState::CullMode:
        case RenderState::FillMode:
        case RenderState::ShadeMode:
        case RenderState::Dither:
        case RenderState::ColorKey:
            return Support::Applied;
        case RenderState::Antialias:
        case RenderState::EdgeAntialias:
        case RenderState::Fog:
        case RenderState::RangeFog:
        case RenderState::StippledAlpha:
        case RenderState::ColorKeyBlend:
        case RenderState::Stencil:
        case RenderState::Wrap0:
        case RenderState::Wrap1:
        case RenderState::Wrap2:
        case RenderState::Wrap3:
        case RenderState::Wrap4:
        case RenderState::Wrap5:
        case RenderState::Wrap6:
        case RenderState::Wrap7:
            return Support::OffOnly;
        default:
            return Support::Any;
    }
}

// Values other than 0 and 1 are refused for on/off states, even though the code that applies them
// would treat any non-zero value as on.
bool IsSwitch(uint32_t v) {
    return v <= 1;
}
bool IsCompare(uint32_t v) {
    return v >= kCompareNever && v <= kCompareAlways;
}

// Decides by support class first and looks at the individual range only for states the device
// applies. The ranges matter later: the values index the tables in GlCompare and GlBlend or go to
// the shader as numbers.
bool AcceptsRender(RenderState state, uint32_t v) {
    switch (RenderSupport(state)) {
        case Support::Any:
            return true;
        case Support::OffOnly:
            return v == 0;
        case Support::Applied:
            break;
    }
    switch (state) {
        case RenderState::DepthFunc:
        case RenderState::AlphaFunc:
            return IsCompare(v);
        case RenderState::AlphaRef:
            return v <= 255;
        case RenderState::SrcBlend:
            return v >= kBlendZero && v <= kBlendSrcAlphaSat;
        // The destination range ends before kBlendSrcAlphaSat, so saturated source alpha is taken
        // as a source factor only.
        case RenderState::DestBlend:
            return v >= kBlendZero && v <= kBlendInvDestColor;
        case RenderState::CullMode:
            return v >= kCullNone && v <= kCullCounterClockwise;
        case RenderState::FillMode:
            return v >= kFillPoint && v <= kFillSolid;
        case RenderState::ShadeMode:
            return v == kShadeGouraud;  // flat shading is not offered
        default:
            // The applied states not named above are plain switches: depth test, depth write,
            // blending, alpha test, dithering and colour keying.
            return IsSwitch(v);
    }
}

// The single texture stage takes the operations and arguments that Combine in the fragment shader
// knows. Texture coordinates come from the one set a vertex carries, so an index other than 0 and
// any coordinate transform are refused.
bool AcceptsStage(StageState state, uint32_t v) {
    switch (state) {
        case StageState::ColorOp:
        case StageState::AlphaOp:
            return v >= kTexOpDisable && v <= kTexOpModulate;
        case StageState::ColorArg1:
        case StageState::ColorArg2:
        case StageState::AlphaArg1:
        case StageState::AlphaArg2:
            return v <= kTexArgTexture;
        case StageState::MagFilter:
        case StageState::MinFilter:
            return v == kFilterPoint || v == kFilterLinear;
        // Textures have one level, so the mip filter has nothing to choose from.
        case StageState::MipFilter:
            return v >= kFilterNone && v <= kFilterLinear;
        case StageState::AddressU:
        case StageState::AddressV:
            return v >= kAddressWrap && v <= kAddressBorder;
        case StageState::TexCoordIndex:
            return v == 0;
        case StageState::TextureTransform:
            return v == kTextureTransformDisable;
        // States without a rule here, such as the border colour, take any value.
        default:
            return true;
    }
}

// The table follows the order of the compare constants, starting at kCompareNever, so the two must
// stay in step. A value outside the range gives GL_ALWAYS, which lets everything pass, instead of
// reading past the table.
GLenum GlCompare(uint32_t v) {
    static constexpr GLenum kTable[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return IsCompare(v) ? kTable[v - kCompareNever] : GL_ALWAYS;
}

// Works like GlCompare: the eleven entries stand in the order of the blend constants from
// kBlendZero to kBlendSrcAlphaSat, and a value outside them becomes GL_ONE.
GLenum GlBlend(uint32_t v) {
    static constexpr GLenum kTable[] = {GL_ZERO,
                                        GL_ONE,
                                        GL_SRC_COLOR,
                                        GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,
                                        GL_SRC_ALPHA_SATURATE};
    return v >= kBlendZero && v <= kBlendSrcAlphaSat ? kTable[v - kBlendZero] : GL_ONE;
}

// Wrapping is both the answer for kAddressWrap and the fallback for an unlisted value. Border
// addressing takes its colour from the BorderColor stage state.
GLint GlAddress(uint32_t v) {
    switch (v) {
        case kAddressMirror:
            return GL_MIRRORED_REPEAT;
        case kAddressClamp:
            return GL_CLAMP_TO_EDGE;
        case kAddressBorder:
            return GL_CLAMP_TO_BORDER;
        default:
            return GL_REPEAT;
    }
}

// Looks for the name anywhere in the renderer string, since drivers add version and processor
// details around it. The comparison is case sensitive.
bool IsSoftwareRenderer(const char* name) {
    static constexpr const char* kSoftware[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (const char* s : kSoftware)
        if (std::strstr(name, s)) return true;
    return false;
}

// The glyph atlas: kFontColumns x kFontRows cells, one byte a texel (255 ink, 0 paper).
std::vector<uint8_t> BuildFontAtlas() {
    const int width = kFontColumns * kGfxFontCellWidth;
    std::vector<uint8_t> atlas(static_cast<size_t>(width) * kFontRows * kGfxFontCellHeight, 0);
    for (int g = 0; g < kGfxFontGlyphCount; ++g) {
        // The glyph number gives its cell: 'A' is 65 - 32 = 33, so column 1 and row 2, with its
        // top left texel at x = 8, y = 20. DrawText repeats this arithmetic, so a change of layout
        // has to be made in both places.
        int cx = g % kFontColumns * kGfxFontCellWidth;
        int cy = g / kFontColumns * kGfxFontCellHeight;
        // Each glyph row is one byte with the leftmost pixel in the highest bit. That ties the
        // cell width to 8: for larger x the mask 0x80 >> x would be 0 and the pixel would stay
        // blank.
        for (int y = 0; y < kGfxFontCellHeight; ++y)
            for (int x = 0; x < kGfxFontCellWidth; ++x)
                if (kGfxFontGlyphs[g][y] & (0x80 >> x))
                    atlas[static_cast<size_t>(cy + y) * width + cx + x] = 255;
    }
    return atlas;
}

// One device holds one context for one window. Public calls that touch GL begin with MakeCurrent,
// and those that change what the gathered triangles would look like call Flush before the change.
// Between calls the target framebuffer, program_, vao_, vbo_ and sampler_ stay bound, so a method
// that binds something else must put them back. Failures leave their reason in error_ for
// LastError.
class GlDevice final : public GfxDevice {
public:
    ~GlDevice() override = default;

    bool Create(const GfxDeviceParams& params, GfxLevel level) override;
    void Release() override;
    bool IsCreated() const override { return context_ != nullptr; }
    const char* LastError() const override { return error_.c_str(); }
    bool GetModeInfo(GfxModeInfo* info) const override;
    bool QueryVideoMemory(uint64_t* total, uint64_t* free) const override;

    bool BeginScene() override;
    bool EndScene() override;
    // Only remembers the values; Clear hands them to GL, so no context is needed here.
    void SetClearValues(uint32_t color, float depth) override {
        clearColor_ = color;
        clearDepth_ = depth;
    }
    bool Clear(uint32_t flags) override;
    PresentResult Present(bool vsync) override;
    bool SetViewport(int32_t left, int32_t top, int32_t width, int32_t height) override;

    bool SetRenderState(RenderState state, uint32_t value) override;
    bool SetStageState(StageState state, uint32_t value) override;

    GfxTexture CreateTexture(int32_t width, int32_t height, TexFormat format) override;
    bool WriteTexture(GfxTexture texture, const uint32_t* texels) override;
    void DestroyTexture(GfxTexture texture) override;
    void BindTexture(GfxTexture texture) override;

    bool Draw(GfxPrimitive primitive, const GfxVertex* vertices, int count) override;
    bool DrawText(int32_t x, int32_t y, uint32_t color, const char* text) override;
    bool ReadTarget(std::vector<uint32_t>* pixels) override;

    // The window's diagnostic text, drawn into the target and shown at once.
    bool DrawWindowText(WindowHandle window, int x, int y, const char* text);

private:
    // Stores the reason and returns false, so a caller can fail in one statement.
    bool Fail(const char* what);
    bool FailGl(const char* what, GLenum error);
    bool MakeCurrent();
    bool BuildPipeline();
    GLuint BuildProgram(const char* fragment);
    bool BuildTarget();
    void ApplyAllStates();
    void ApplyRenderState(RenderState state);
    void ApplyStageState(StageState state);
    // Tells the shader whether a texture is bound. It must follow each change of bound_ between
    // none and some, or the shader would sample nothing or ignore the texture.
    void UpdateTextured();
    // Copies the vertices into the ring; the index of the first one, or -1.
    GLint Stream(const GfxVertex* vertices, int count);
    // Hands the draws gathered so far to GL.
    bool Flush();

    uint32_t Render(RenderState s) const { return render_[static_cast<int>(s)]; }
    uint32_t Stage(StageState s) const { return stage_[static_cast<int>(s)]; }

    // Release leaves this alone, so the reason of a failed Create can still be read once the
    // device is gone.
    std::string error_;
    WindowHandle window_ = nullptr;
    SDL_Window* sdlWindow_ = nullptr;
    // Null means that there is no device; IsCreated and MakeCurrent go by this alone.
    SDL_GLContext context_ = nullptr;
    GfxDeviceParams params_;
    // Which of the two colour formats BuildTarget settled on; GetModeInfo reports its bit depths
    // from it.
    bool rgb565_ = true;
    bool inScene_ = false;
    // The last interval asked of SDL, or -1 before the first Present, which matches neither 0 nor
    // 1 and so forces the first call.
    int swapInterval_ = -1;

    GLuint program_ = 0, textProgram_ = 0;
    GLint uTargetSize_ = -1, uTextured_ = -1, uColorKey_ = -1, uColorStage_ = -1, uAlphaStage_ = -1;
    GLint uAlphaFunc_ = -1, uAlphaRef_ = -1, uTextTargetSize_ = -1;
    GLuint vao_ = 0, vbo_ = 0, sampler_ = 0, fontSampler_ = 0, fontTexture_ = 0;
    GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    GLint maxTextureSize_ = 0;
    // The next free place in the ring, counted in vertices, not bytes.
    int ringNext_ = 0;

    // The states as the caller set them. They serve to skip changes that change nothing and to
    // rebuild the GL state after DrawText has overridden it.
    uint32_t render_[kRenderStateCount] = {};
    uint32_t stage_[kStageStateCount] = {};
    uint32_t clearColor_ = 0;
    float clearDepth_ = 1.0f;
    // The texture the gathered triangles will be drawn with. It differs from wanted_ between a
    // BindTexture and the next Draw, and this delay lets a bind that is replaced before any
    // drawing cost no flush.
    GfxTexture bound_ = 0;   // in GL
    GfxTexture wanted_ = 0;  // for the next draw
    // Triangles waiting for GL, three vertices each, all meant for the states and the texture that
    // are set now.
    std::vector<GfxVertex> batch_;
    // Size of each live texture by its GL name. It also tells which names are valid, so a stale or
    // foreign one is turned down before it reaches GL.
    std::unordered_map<GLuint, std::pair<int32_t, int32_t>> textures_;
};

// A plain function, because SetWindowTextDrawer is given a function and not an object. The
// downcast holds since OpenGlDevice returns a GlDevice.
bool DrawWindowTextThroughDevice(WindowHandle window, int x, int y, const char* text) {
    return static_cast<GlDevice&>(OpenGlDevice()).DrawWindowText(window, x, y, text);
}

bool GlDevice::Fail(const char* what) {
    error_ = what;
    return false;
}

// A message too long for the buffer is cut, not overrun. The text may live on the stack because
// Fail copies it into error_.
bool GlDevice::FailGl(const char* what, GLenum e) {
    char text[96];
    std::snprintf(text, sizeof text, "%s (GL error 0x%04X)", what, static_cast<unsigned>(e));
    return Fail(text);
}

// Another context may have been made current on this thread since the last call, and GL calls go
// to whichever is current. The comparison avoids a needless switch, which can be costly.
bool GlDevice::MakeCurrent() {
    if (!context_) return Fail("no device");
    if (SDL_GL_GetCurrentContext() == context_) return true;
    if (SDL_GL_MakeCurrent(sdlWindow_, context_) != 0) return Fail(SDL_GetError());
    return true;
}

bool GlDevice::Create(const GfxDeviceParams& params, GfxLevel level) {
    // Creating again replaces the old device, and its textures go with it. This comes before the
    // checks, so even a refused request leaves no device behind.
    Release();
    // GL has no rasterisation-only or 2D-only device.
    if (level == GfxLevel::HardwareRaster || level == GfxLevel::TwoD || level >= GfxLevel::Count)
        return Fail("no such device level");
    SDL_Window* sdl = NativeWindow(params.window);
    if (!sdl) return Fail("no window");
    if (params.width <= 0 || params.height <= 0) return Fail("no target size");

    // SDL keeps these attributes for the whole process, so whatever an earlier context asked for
    // is cleared first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // One level insists on an accelerated context and another asks for a software one; for the
    // remaining levels SDL takes what the driver offers.
    if (level == GfxLevel::HardwareTL) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    if (level == GfxLevel::Reference) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 0);
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (!context) return Fail(SDL_GetError());
    // The members are filled in before anything else can fail, because Release needs them to take
    // the context down again. SDL has already made the new context current, so the GL calls below
    // reach it.
    context_ = context;
    sdlWindow_ = sdl;
    window_ = params.window;
    params_ = params;

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The accelerated attribute alone is not relied on: the renderer's name is checked too, and a
    // missing name counts as a refusal.
    if (level == GfxLevel::HardwareTL && (!renderer || IsSoftwareRenderer(renderer))) {
        // The name is copied first because the string belongs to GL and may vanish with the
        // context that Release deletes.
        std::string name = renderer ? renderer : "?";
        Release();
        error_ = "no hardware device: " + name;
        return false;
    }
    if (!BuildPipeline() || !BuildTarget()) {
        std::string why = error_;
        Release();
        error_ = why;
        return false;
    }
    // Registered only once everything is built, so the callback cannot meet a half-made device.
    // Release takes it back.
    SetWindowTextDrawer(DrawWindowTextThroughDevice);
    return true;
}

// Returns 0 on failure with the compiler's message in the log. The buffer starts zeroed and GL is
// told one byte less than its size, so the text is terminated in any case.
GLuint CompileShader(GLenum kind, const char* source, std::string* log) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        *log = text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint GlDevice::BuildProgram(const char* fragment) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader, &error_);
    // The fragment shader is not tried when the vertex shader failed, which keeps the first
    // message in error_. Either failure then ends in the branch below.
    GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, fragment, &error_) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps a shader that is still attached, so these calls only mark the two for deletion and
    // they go when the program goes. Doing it before the link check covers both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetProgramInfoLog(program, sizeof text - 1, nullptr, text);
        error_ = text;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Builds what does not depend on the target's format. It ends with program_, the vertex array, the
// ring and the sampler bound, which the drawing code takes for granted. After a failure the names
// made so far stay in the members for Release.
bool GlDevice::BuildPipeline() {
    program_ = BuildProgram(kFragmentShader);
    textProgram_ = program_ ? BuildProgram(kTextFragmentShader) : 0;
    if (!textProgram_) return false;
    uTargetSize_ = glGetUniformLocation(program_, "uTargetSize");
    uTextured_ = glGetUniformLocation(program_, "uTextured");
    uColorKey_ = glGetUniformLocation(program_, "uColorKey");
    uColorStage_ = glGetUniformLocation(program_, "uColorStage");
    uAlphaStage_ = glGetUniformLocation(program_, "uAlphaStage");
    uAlphaFunc_ = glGetUniformLocation(program_, "uAlphaFunc");
    uAlphaRef_ = glGetUniformLocation(program_, "uAlphaRef");
    uTextTargetSize_ = glGetUniformLocation(textProgram_, "uTargetSize");
    // Uniforms go to the program in use, so each program is selected before its own are set. The
    // drawing program comes last because it has to stay in use: the Apply methods set its uniforms
    // without selecting it.
    glUseProgram(textProgram_);
    glUniform1i(glGetUniformLocation(textProgram_, "uFont"), 0);
    glUniform2f(uTextTargetSize_, static_cast<float>(params_.width), static_cast<float>(params_.height));
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glUniform2f(uTargetSize_, static_cast<float>(params_.width), static_cast<float>(params_.height));

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Reserves the store without filling it. Stream must ask for the same size and usage when it
    // replaces the store, since its offsets count on it.
    glBufferData(GL_ARRAY_BUFFER, kRingVertices * sizeof(GfxVertex), nullptr, GL_STREAM_DRAW);
    ringNext_ = 0;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GfxVertex),
                          reinterpret_cast<void*>(offsetof(GfxVertex, x)));
    // The colour word is 0xAARRGGBB, so in memory blue, green, red, alpha.
    glEnableVertexAttribArray(1);
    // GL_BGRA as the size makes GL swap red and blue on reading, and it is allowed only with
    // normalised unsigned bytes. The shader then sees each channel as 0..1, so 0xFFFF8000 arrives
    // as red 1, green about 0.5, blue 0, alpha 1.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GfxVertex),
                          reinterpret_cast<void*>(offsetof(GfxVertex, diffuse)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GfxVertex),
                          reinterpret_cast<void*>(offsetof(GfxVertex, u)));

    glGenSamplers(1, &sampler_);
    // A bound sampler overrides the filter and wrap settings stored in the textures. The stage
    // states therefore live in this one object and hold for whichever texture is bound.
    glBindSampler(0, sampler_);
    glGenSamplers(1, &fontSampler_);
    // Nearest filtering makes a glyph texel cover exactly one pixel, so the threshold in the text
    // shader meets pure ink or paper.
    glSamplerParameteri(fontSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(fontSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(fontSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(fontSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    batch_.reserve(kBatchVertices);
    std::vector<uint8_t> atlas = BuildFontAtlas();
    glGenTextures(1, &fontTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The atlas has one byte a texel and no padding between rows, so GL must not assume rows
    // rounded up to 4 bytes. The usual 4 is put back afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kFontColumns * kGfxFontCellWidth, kFontRows * kGfxFontCellHeight, 0,
                 GL_RED, GL_UNSIGNED_BYTE, atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    bound_ = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // One check at the end covers the whole set-up, since GL keeps an error until it is asked for.
    GLenum e = glGetError();
    return e == GL_NO_ERROR || FailGl("pipeline set-up", e);
}

// Needs program_ in use, as BuildPipeline leaves it, because ApplyAllStates sets uniforms. Depth
// is attached once and kept while the colour formats are tried in turn.
bool GlDevice::BuildTarget() {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, params_.width, params_.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    // 16-bit colour rounds each blend as the original device did; 32-bit only where it is missing.
    for (GLenum format : {GL_RGB565, GL_RGBA8}) {
        // On the second round this drops the buffer of the format that failed, so only one colour
        // buffer is ever held.
        if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &colorBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, format, params_.width, params_.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
        // Both tests are needed: the first catches a failed allocation, the second a combination
        // of formats the driver cannot render to. Asking also clears the error, so the next format
        // starts afresh.
        if (glGetError() == GL_NO_ERROR &&
            glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            rgb565_ = format == GL_RGB565;
            // The GL viewport covers the whole target for good, because the vertex shader maps
            // pixels of the full target. SetViewport narrows the scissor rectangle instead.
            glViewport(0, 0, params_.width, params_.height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, params_.width, params_.height);
            glFrontFace(GL_CCW);
            glClearColor(0, 0, 0, 1);
            glClearDepth(1.0);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            for (int i = 0; i < kRenderStateCount; ++i)
                render_[i] = DefaultRenderState(static_cast<RenderState>(i));
            for (int i = 0; i < kStageStateCount; ++i)
                stage_[i] = DefaultStageState(static_cast<StageState>(i));
            ApplyAllStates();
            return true;
        }
    }
    return Fail("no colour format that the target can be drawn in");
}

void GlDevice::Release() {
    if (context_) {
        SetWindowTextDrawer(nullptr);
        // When the window went first, its GL objects went with the context's drawable; only the
        // context itself is left to delete.
        const bool windowAlive = IsWindow(window_);
        // The names can be deleted only while their context is current. Names still 0 after a
        // half-finished Create are ignored by GL, so no separate clean-up path is needed.
        if (windowAlive && SDL_GL_MakeCurrent(sdlWindow_, context_) == 0) {
            for (auto& [name, size] : textures_) glDeleteTextures(1, &name);
            GLuint names[] = {fontTexture_};
            glDeleteTextures(1, names);
            glDeleteSamplers(1, &sampler_);
            glDeleteSamplers(1, &fontSampler_);
            glDeleteBuffers(1, &vbo_);
            glDeleteVertexArrays(1, &vao_);
            glDeleteProgram(program_);
            glDeleteProgram(textProgram_);
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &colorBuffer_);
            glDeleteRenderbuffers(1, &depthBuffer_);
        }
        // Lets go of the context before it is deleted. With the window gone there is nothing to
        // pass to SDL here.
        if (windowAlive) SDL_GL_MakeCurrent(sdlWindow_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    // From here on the fields return to their starting values even when there was no context, so
    // Release may be called repeatedly. Vertices still waiting are dropped, not drawn.
    textures_.clear();
    batch_.clear();
    wanted_ = 0;
    context_ = nullptr;
    sdlWindow_ = nullptr;
    window_ = nullptr;
    program_ = textProgram_ = 0;
    vao_ = vbo_ = sampler_ = fontSampler_ = fontTexture_ = 0;
    fbo_ = colorBuffer_ = depthBuffer_ = 0;
    bound_ = 0;
    inScene_ = false;
    swapInterval_ = -1;
}

bool GlDevice::GetModeInfo(GfxModeInfo* info) const {
    // The device must exist, and on failure the caller's structure is left untouched.
    if (!context_ || !info) return false;
    *info = GfxModeInfo{};
    info->mode = params_.mode;
    info->colorBits = rgb565_ ? 16 : 32;
    info->depthBits = 24;
    info->alphaBits = rgb565_ ? 0 : 8;
    info->backBufferCount = 1;
    info->width = params_.width;
    info->height = params_.height;
    SDL_DisplayMode mode;
    // When SDL cannot name the window's display mode, the refresh rate keeps the default it was
    // given above.
    if (SDL_GetWindowDisplayMode(sdlWindow_, &mode) == 0) info->refreshRate = mode.refresh_rate;
    return true;
}

bool GlDevice::QueryVideoMemory(uint64_t* total, uint64_t* free) const {
    // The extension counts in kilobytes, so 4194304 becomes 4 GiB in bytes. The product is taken
    // in 64 bits because it would not fit in 32. Without the extension the method returns false
    // and writes nothing.
    constexpr GLenum kTotalKb = 0x9048, kFreeKb = 0x9049;  // GL_NVX_gpu_memory_info
    if (!context_ || !epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) return false;
    GLint t = 0, f = 0;
    glGetIntegerv(kTotalKb, &t);
    glGetIntegerv(kFreeKb, &f);
    *total = static_cast<uint64_t>(t) * 1024;
    *free = static_cast<uint64_t>(f) * 1024;
    return true;
}

bool GlDevice::BeginScene() {
    if (!MakeCurrent()) return false;
    if (inScene_) return Fail("a scene is open already");
    inScene_ = true;
    return true;
}

bool GlDevice::EndScene() {
    if (!MakeCurrent()) return false;
    if (!inScene_) return Fail("no scene is open");
    // The scene is closed before the flush, so a failed upload does not leave it open and block
    // the next BeginScene.
    inScene_ = false;
    return Flush();
}

// The waiting triangles are drawn first, since they came before the clear. The scissor test is on,
// so only the rectangle from SetViewport is cleared, not the whole target.
bool GlDevice::Clear(uint32_t flags) {
    if (!MakeCurrent() || !Flush()) return false;
    GLbitfield bits = 0;
    if (flags & kClearTarget) {
        // The colour word is 0xAARRGGBB, so 0x00FF8000 clears to red 1, green about 0.5 and blue
        // 0. Its alpha byte is ignored and the target's alpha is set to 1.
        glClearColor(static_cast<float>(clearColor_ >> 16 & 0xFF) / 255.0f,
                     static_cast<float>(clearColor_ >> 8 & 0xFF) / 255.0f,
                     static_cast<float>(clearColor_ & 0xFF) / 255.0f, 1.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearDepth) {
        glClearDepth(clearDepth_);
        // GL skips a depth clear while depth writes are off. The mask is opened here and set back
        // to the DepthWrite state below.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    glDepthMask(Render(RenderState::DepthWrite) ? GL_TRUE : GL_FALSE);
    return true;
}

PresentResult GlDevice::Present(bool vsync) {
    if (!MakeCurrent() || !Flush()) return PresentResult::Failed;
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(sdlWindow_, &drawableWidth, &drawableHeight);
    // FitTarget yields the picture's rectangle in the window, measured from the top; the part
    // outside it shows the black of the clear below.
    GfxRect r = FitTarget(params_.width, params_.height, drawableWidth, drawableHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // The scissor test would also cut the clear and the blit, and its rectangle is meant for the
    // target, not the window.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (r.width > 0) {
        // Whole multiples stay sharp; other scales are smoothed.
        bool whole = r.width % params_.width == 0 && r.height % params_.height == 0;
        // GL counts window rows from the bottom. In a window 1000 high, a picture with top 20 and
        // height 960 starts at 1000 - 20 - 960 = 20.
        int bottom = drawableHeight - r.top - r.height;
        glBlitFramebuffer(0, 0, params_.width, params_.height, r.left, bottom, r.left + r.width,
                          bottom + r.height, GL_COLOR_BUFFER_BIT, whole ? GL_NEAREST : GL_LINEAR);
    }
    int interval = vsync ? 1 : 0;
    if (interval != swapInterval_) {
        // Not every display offers a choice; the frame is shown either way.
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    SDL_GL_SwapWindow(sdlWindow_);
    // Brings back what the drawing code relies on: the target as the framebuffer and the scissor
    // test. The scissor rectangle itself was not touched. This comes before the error check, so a
    // failed present leaves the device usable.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glEnable(GL_SCISSOR_TEST);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        FailGl("present", e);
        return PresentResult::Failed;
    }
    return PresentResult::Ok;
}

// Limits drawing and clearing to a rectangle but does not shift coordinates, which keep counting
// from the target's corner. The comparisons subtract instead of adding, so large values cannot
// overflow.
bool GlDevice::SetViewport(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (!MakeCurrent() || !Flush()) return false;
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left > params_.width - width ||
        top > params_.height - height)
        return Fail("viewport outside the target");
    // GL measures from the bottom edge: on a target 480 high, top 10 and height 100 give 480 - 10
    // - 100 = 370.
    glScissor(left, params_.height - top - height, width, height);
    return true;
}

bool GlDevice::SetRenderState(RenderState state, uint32_t value) {
    if (!MakeCurrent()) return false;
    // The range check must come first, since the state is used as an index into render_ below.
    if (state >= RenderState::Count || !AcceptsRender(state, value))
        return Fail("render state value not offered");
    // Setting a value again is common, and leaving here keeps it from breaking up the batch.
    if (render_[static_cast<int>(state)] == value) return true;
    // The flush has to happen before the new value reaches GL, or the triangles gathered under the
    // old one would be drawn with it. If it fails, the state keeps its old value.
    if (RenderSupport(state) == Support::Applied && !Flush()) return false;
    render_[static_cast<int>(state)] = value;
    ApplyRenderState(state);
    return true;
}

// Follows the same order as SetRenderState, but flushes for any changed stage state, including
// those that ApplyStageState does nothing with.
bool GlDevice::SetStageState(StageState state, uint32_t value) {
    if (!MakeCurrent()) return false;
    if (state >= StageState::Count || !AcceptsStage(state, value))
        return Fail("stage state value not offered");
    if (stage_[static_cast<int>(state)] == value) return true;
    if (!Flush()) return false;
    stage_[static_cast<int>(state)] = value;
    ApplyStageState(state);
    return true;
}

// Passes the stored value on to GL, so render_ must be updated first. The uniform calls reach
// whichever program is in use, which has to be program_.
void GlDevice::ApplyRenderState(RenderState state) {
    switch (state) {
        case RenderState::DepthEnable:
            if (Render(state))
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            break;
        case RenderState::DepthWrite:
            glDepthMask(Render(state) ? GL_TRUE : GL_FALSE);
            break;
        case RenderState::DepthFunc:
            glDepthFunc(GlCompare(Render(state)));
            break;
        case RenderState::AlphaBlendEnable:
            if (Render(state))
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            break;
        case RenderState::SrcBlend:
        case RenderState::DestBlend:
            // GL takes both factors in one call, so a change to either sends the pair.
            glBlendFunc(GlBlend(Render(RenderState::SrcBlend)), GlBlend(Render(RenderState::DestBlend)));
            break;
        case RenderState::AlphaTestEnable:
        case RenderState::AlphaFunc:
            // One uniform carries both the switch and the function, with 0 for off. A function set
            // while the test is off therefore stays in render_ and is sent when the test is turned
            // on.
            glUniform1i(uAlphaFunc_, Render(RenderState::AlphaTestEnable)
                                         ? static_cast<GLint>(Render(RenderState::AlphaFunc))
                                         : 0);
            break;
        case RenderState::AlphaRef:
            glUniform1i(uAlphaRef_, static_cast<GLint>(Render(state)));
            break;
        case RenderState::CullMode:
            // Flipping y into GL's window keeps the winding as seen, and GL's front faces are the
            // counter-clockwise ones.
            if (Render(state) == kCullNone) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(Render(state) == kCullCounterClockwise ? GL_FRONT : GL_BACK);
            }
            break;
        case RenderState::FillMode:
            glPolygonMode(GL_FRONT_AND_BACK, Render(state) == kFillPoint       ? GL_POINT
                                             : Render(state) == kFillWireframe ? GL_LINE
                                                                               : GL_FILL);
            break;
        case RenderState::Dither:
            if (Render(state))
                glEnable(GL_DITHER);
            else
                glDisable(GL_DITHER);
            break;
        case RenderState::ColorKey:
            glUniform1i(uColorKey_, Render(state) ? 1 : 0);
            break;
        default:
            break;
    }
}

// The three parts of a stage share one uniform, so a change to one sends all three. Filters and
// addressing go into sampler_ and so outlive a change of texture. States without a case are kept
// in stage_ but have no effect.
void GlDevice::ApplyStageState(StageState state) {
    switch (state) {
        case StageState::ColorOp:
        case StageState::ColorArg1:
        case StageState::ColorArg2:
            glUniform3i(uColorStage_, static_cast<GLint>(Stage(StageState::ColorOp)),
                        static_cast<GLint>(Stage(StageState::ColorArg1)),
                        static_cast<GLint>(Stage(StageState::ColorArg2)));
            break;
        case StageState::AlphaOp:
        case StageState::AlphaArg1:
        case StageState::AlphaArg2:
            glUniform3i(uAlphaStage_, static_cast<GLint>(Stage(StageState::AlphaOp)),
                        static_cast<GLint>(Stage(StageState::AlphaArg1)),
                        static_cast<GLint>(Stage(StageState::AlphaArg2)));
            break;
        case StageState::MagFilter:
            glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER,
                                Stage(state) == kFilterLinear ? GL_LINEAR : GL_NEAREST);
            break;
        case StageState::MinFilter:
            glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER,
                                Stage(state) == kFilterLinear ? GL_LINEAR : GL_NEAREST);
            break;
        case StageState::AddressU:
            glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GlAddress(Stage(state)));
            break;
        case StageState::AddressV:
            glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GlAddress(Stage(state)));
            break;
        case StageState::BorderColor: {
            uint32_t c = Stage(state);
            const GLfloat color[4] = {
                static_cast<float>(c >> 16 & 0xFF) / 255.0f, static_cast<float>(c >> 8 & 0xFF) / 255.0f,
                static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f};
            glSamplerParameterfv(sampler_, GL_TEXTURE_BORDER_COLOR, color);
            break;
        }
        default:
            break;
    }
}

// Sends everything again regardless of what GL holds. That makes it the way back for code that
// changed GL state directly, provided program_ is in use once more.
void GlDevice::ApplyAllStates() {
    for (int i = 0; i < kRenderStateCount; ++i) ApplyRenderState(static_cast<RenderState>(i));
    for (int i = 0; i < kStageStateCount; ++i) ApplyStageState(static_cast<StageState>(i));
    UpdateTextured();
}

void GlDevice::UpdateTextured() {
    glUniform1i(uTextured_, bound_ ? 1 : 0);
}

GfxTexture GlDevice::CreateTexture(int32_t width, int32_t height, TexFormat format) {
    if (!MakeCurrent() || !Flush()) return 0;
    if (format == TexFormat::P8 || format == TexFormat::P4) {
        Fail("palette textures are not offered");
        return 0;
    }
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        Fail("texture size not offered");
        return 0;
    }
    // Errors left by earlier calls are discarded, so that the check below speaks only of this
    // allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Reserves the storage only; the contents are undefined until WriteTexture fills them. Format
    // and type describe 0xAARRGGBB words, the layout WriteTexture passes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Creating a texture must not change what is drawn with, so the one in bound_ goes back into
    // place.
    glBindTexture(GL_TEXTURE_2D, bound_);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        Fail("no memory for the texture");
        return 0;
    }
    textures_[name] = {width, height};
    return name;
}

bool GlDevice::WriteTexture(GfxTexture texture, const uint32_t* texels) {
    // Triangles already gathered may use this texture and must still show its old contents, so
    // they are drawn before the write.
    if (!MakeCurrent() || !Flush()) return false;
    auto it = textures_.find(texture);
    if (it == textures_.end() || !texels) return Fail("no such texture");
    glBindTexture(GL_TEXTURE_2D, texture);
    // Always replaces the full image, using the size recorded at creation, so texels must hold
    // width times height words without gaps between rows.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, it->second.first, it->second.second, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, texels);
    glBindTexture(GL_TEXTURE_2D, bound_);
    GLenum e = glGetError();
    return e == GL_NO_ERROR || FailGl("texture write", e);
}

void GlDevice::DestroyTexture(GfxTexture texture) {
    if (!MakeCurrent()) return;
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    // Gathered triangles may still need the texture, so they are drawn while it exists.
    Flush();
    if (wanted_ == texture) wanted_ = 0;
    // GL unbinds a deleted texture by itself, so bound_ and the shader's switch only have to
    // follow. Clearing wanted_ above keeps the next Draw from binding a dead name.
    if (bound_ == texture) {
        bound_ = 0;
        UpdateTextured();
    }
    GLuint name = texture;
    glDeleteTextures(1, &name);
    textures_.erase(it);
}

// An unknown name counts as no texture. GL is not touched here, so no context is needed; Draw
// makes the switch.
void GlDevice::BindTexture(GfxTexture texture) {
    if (texture && !textures_.count(texture)) texture = 0;
    wanted_ = texture;
}

// Runs are laid one after another, and space handed out is not written again until the store is
// replaced. This is what makes mapping without synchronisation correct. The count must be positive
// and no more than kRingVertices, and vbo_ must be bound.
GLint GlDevice::Stream(const GfxVertex* vertices, int count) {
    if (ringNext_ + count > kRingVertices) {
        // A fresh store: the draws still reading the old one keep it.
        glBufferData(GL_ARRAY_BUFFER, kRingVertices * sizeof(GfxVertex), nullptr, GL_STREAM_DRAW);
        ringNext_ = 0;
    }
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(GfxVertex));
    void* p = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(ringNext_ * sizeof(GfxVertex)), bytes,
                               GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (!p) return -1;
    std::memcpy(p, vertices, static_cast<size_t>(bytes));
    glUnmapBuffer(GL_ARRAY_BUFFER);
    GLint first = ringNext_;
    ringNext_ += count;
    return first;
}

// The batch is emptied before the result of the upload is looked at, so after a failure those
// triangles are lost instead of being tried again by each later call. An empty batch succeeds
// without touching GL.
bool GlDevice::Flush() {
    if (batch_.empty()) return true;
    GLint first = Stream(batch_.data(), static_cast<int>(batch_.size()));
    GLsizei count = static_cast<GLsizei>(batch_.size());
    batch_.clear();
    if (first < 0) return FailGl("vertex upload", glGetError());
    glDrawArrays(GL_TRIANGLES, first, count);
    return true;
}

bool GlDevice::Draw(GfxPrimitive primitive, const GfxVertex* vertices, int count) {
    if (!MakeCurrent()) return false;
    if (!inScene_) return Fail("drawing outside a scene");
    // With at most 4096 vertices a call always fits an empty batch: a strip of 4096 makes 4094
    // triangles, which is 12282 vertices out of 12288.
    if (!vertices || count < 3 || static_cast<size_t>(count) > kBatchVertices / 3)
        return Fail("no primitive");
    // The waiting triangles belong to the old texture and must go out before it is replaced. The
    // shader's switch is sent only when drawing goes from untextured to textured or back.
    if (wanted_ != bound_) {
        if (!Flush()) return false;
        bool textured = bound_ != 0;
        bound_ = wanted_;
        glBindTexture(GL_TEXTURE_2D, bound_);
        if (textured != (bound_ != 0)) UpdateTextured();
    }
    // Each strip vertex after the second adds a triangle, so 5 vertices make 3. In a list a
    // remainder is dropped: 7 vertices make 2 triangles.
    size_t triangles = primitive == GfxPrimitive::TriangleStrip ? static_cast<size_t>(count - 2)
                                                                : static_cast<size_t>(count / 3);
    if (batch_.size() + 3 * triangles > kBatchVertices && !Flush()) return false;
    if (primitive == GfxPrimitive::TriangleList) {
        batch_.insert(batch_.end(), vertices, vertices + 3 * triangles);
        return true;
    }
    // Every other triangle of a strip runs the other way; listing it as GL reads it keeps each
    // triangle's winding, and so its culling.
    for (size_t i = 0; i < triangles; ++i) {
        const GfxVertex* t = vertices + i;
        if (i % 2 == 0)
            batch_.insert(batch_.end(), {t[0], t[1], t[2]});
        else
            batch_.insert(batch_.end(), {t[1], t[0], t[2]});
    }
    return true;
}

bool GlDevice::DrawText(int32_t x, int32_t y, uint32_t color, const char* text) {
    if (!MakeCurrent()) return false;
    if (!inScene_) return Fail("drawing outside a scene");
    // Text goes to GL at once, so the triangles drawn before it have to go first to stay
    // underneath.
    if (!Flush()) return false;
    if (!text) return true;
    const float atlasWidth = static_cast<float>(kFontColumns * kGfxFontCellWidth);
    const float atlasHeight = static_cast<float>(kFontRows * kGfxFontCellHeight);
    std::vector<GfxVertex> quads;
    float penX = static_cast<float>(x) - 0.5f;  // cell edges on pixel edges
    float top = static_cast<float>(y) - 0.5f;
    float bottom = top + kGfxFontCellHeight;
    uint32_t diffuse = 0xFF000000u | (color & 0xFFFFFF);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Skipping continuation bytes gives one cell to each character. A two-byte letter such as
        // C3 A9 shows one '?', from its first byte.
        if ((*p & 0xC0) == 0x80) continue;  // the rest of a multi-byte character
        int glyph = *p - kGfxFontFirst;
        if (glyph < 0 || glyph >= kGfxFontGlyphCount) glyph = '?' - kGfxFontFirst;
        // A space has no ink, so it moves the pen without a quad. The limit keeps the text within
        // one run of the ring, 10922 visible characters; any beyond that are left out.
        if (glyph != 0 && quads.size() + 6 <= static_cast<size_t>(kRingVertices)) {
            int column = glyph % kFontColumns, row = glyph / kFontColumns;
            // For 'A', column 1 and row 2 give u0 = 8 / 128 = 0.0625 and v0 = 20 / 60, about
            // 0.333.
            float u0 = static_cast<float>(column * kGfxFontCellWidth) / atlasWidth;
            float v0 = static_cast<float>(row * kGfxFontCellHeight) / atlasHeight;
            float u1 = u0 + kGfxFontCellWidth / atlasWidth;
            float v1 = v0 + kGfxFontCellHeight / atlasHeight;
            float right = penX + kGfxFontCellWidth;
            // Two triangles for each cell, with depth 0 and reciprocal w 1, so the vertex shader
            // leaves the position flat. Their winding does not matter because culling is turned
            // off for text.
            const GfxVertex corners[6] = {
                {penX, top, 0, 1, diffuse, u0, v0},    {right, top, 0, 1, diffuse, u1, v0},
                {penX, bottom, 0, 1, diffuse, u0, v1}, {penX, bottom, 0, 1, diffuse, u0, v1},
                {right, top, 0, 1, diffuse, u1, v0},   {right, bottom, 0, 1, diffuse, u1, v1},
            };
            quads.insert(quads.end(), corners, corners + 6);
        }
        penX += kGfxFontCellWidth;
    }
    if (quads.empty()) return true;
    GLint first = Stream(quads.data(), static_cast<int>(quads.size()));
    if (first < 0) return FailGl("vertex upload", glGetError());
    // Text ignores the drawing states, which are put back afterwards.
    glUseProgram(textProgram_);
    // The font has its own sampler, so the caller's filter and addressing settings do not reach
    // the glyphs.
    glBindSampler(0, fontSampler_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(quads.size()));
    // The program must be back in use before ApplyAllStates, whose uniforms would otherwise go to
    // the text program. The texture returns to bound_, not wanted_, because a pending bind is
    // still left to Draw.
    glUseProgram(program_);
    glBindSampler(0, sampler_);
    glBindTexture(GL_TEXTURE_2D, bound_);
    ApplyAllStates();
    return true;
}

// Returns the target as 0xAARRGGBB words with the top row first. Reading waits for GL to finish
// the drawing, so it is slow.
bool GlDevice::ReadTarget(std::vector<uint32_t>* pixels) {
    if (!MakeCurrent() || !Flush()) return false;
    const int w = params_.width, h = params_.height;
    std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) return FailGl("read-back", e);
    pixels->resize(rows.size());
    // GL delivers the bottom row first, so the rows are copied in reverse: with 480 rows, output
    // row 0 comes from row 479.
    for (int y = 0; y < h; ++y)
        std::copy_n(&rows[static_cast<size_t>(h - 1 - y) * w], w, &(*pixels)[static_cast<size_t>(y) * w]);
    // Makes the pixels opaque whatever alpha the target holds.
    for (uint32_t& p : *pixels) p |= 0xFF000000u;
    return true;
}

bool GlDevice::DrawWindowText(WindowHandle window, int x, int y, const char* text) {
    // Text for another window is refused, which tells the caller that it was not drawn here.
    if (!context_ || window != window_ || !MakeCurrent()) return false;
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(sdlWindow_, &drawableWidth, &drawableHeight);
    GfxRect r = FitTarget(params_.width, params_.height, drawableWidth, drawableHeight);
    if (r.width <= 0) return false;
    // Turns window coordinates into target pixels. With a picture 1280 wide at left 0 and a target
    // 640 wide, x = 100 becomes 100 * 640 / 1280 = 50.
    int tx = (x - r.left) * params_.width / r.width;
    int ty = (y - r.top) * params_.height / r.height;
    // DrawText works only inside a scene. If the caller has one open, the text joins that frame
    // and appears with its Present; otherwise a scene is opened just for the text and shown
    // immediately, without waiting for the display.
    bool ownScene = !inScene_;
    if (ownScene) BeginScene();
    bool ok = DrawText(tx, ty, 0xFFFFFF, text);
    if (ownScene) {
        EndScene();
        Present(false);
    }
    return ok;
}

}  // namespace

GfxDevice& OpenGlDevice() {
    // Never destroyed: renderers that live until the process ends may still release through it.
    static GlDevice* device = new GlDevice;
    return *device;
}

}  // namespace plat
