/*
 * Builds the game's SDL window and renderer, then passes drawing calls straight to its SdlRenderer
 * and turns SDL events into touches, text edits, redraw marks and lifecycle calls. The renderer
 * choice runs in two places that must agree. prepareRendererChoice, early in start-up, starts or
 * cancels the forked OpenGL probe. create repeats the same RendererChoice decision, collects the
 * probe's answer when it needs one, and stores the driver's name. create also checks any OpenGL
 * renderer it makes and drops a Mesa software rasteriser unless the setting is "accelerated".
 */
#include "platform/engine/sdl/SdlBackend.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/ApplicationLifecycle.h"
#include "platform/engine/Director.h"
#include "platform/engine/RedrawFlag.h"
#include "platform/engine/sdl/OpenGlDriverRecord.h"
#include "platform/engine/sdl/OpenGlProbe.h"
#include "platform/engine/sdl/RendererChoice.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane {

namespace {
// Finger ids of SDL are 64-bit; keep them clear of the mouse's id.
std::int64_t fingerTouchId(SDL_FingerID finger)
{
    // Clearing the top two bits keeps the id non-negative, so it can never equal kMouseTouchId
    // (-1): a finger id with every bit set becomes 0x3FFFFFFFFFFFFFFF.
    return static_cast<std::int64_t>(finger & 0x3FFFFFFFFFFFFFFF);
}

std::string_view rendererSetting()
{
    const char* value = std::getenv(SdlBackend::kRendererVariable);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace

bool SdlBackend::namesSoftwareRasteriser(std::string_view glRenderer)
{
    // A plain, case-sensitive substring test: "llvmpipe (LLVM 15.0.6, 256 bits)" matches, and an
    // empty name, as rendererName gives for a non-OpenGL renderer, matches none.
    for (const std::string_view rasteriser : {"llvmpipe", "softpipe", "swrast"}) {
        if (glRenderer.find(rasteriser) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void SdlBackend::prepareRendererChoice()
{
    const auto record = OpenGlDriverRecord::load(UserDefaults::standardUserDefaults());
    // Uses the same setting, record and clock as create's later decision, so the probe is asked
    // when create will wait for it. When no probe was forked, start and cancel both return at
    // once.
    if (RendererChoice::atLaunch(rendererSetting(), record, OpenGlDriverRecord::now())
        == RendererChoice::Step::AskDriver) {
        OpenGlProbe::start();
    } else {
        OpenGlProbe::cancel();
    }
}

std::shared_ptr<SdlBackend> SdlBackend::create(const std::string& title, const Size& viewPoints, double windowScale)
{
    // Every failing return below quits these subsystems again, as the destructor does, so the init
    // and quit calls stay paired.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        spdlog::error("No display for the game window: {}", SDL_GetError());
        return nullptr;
    }
    // A scale of zero or less counts as 1. Example: 480×320 points at 1.5 become a window of
    // 720×480 pixels.
    const double scale = windowScale > 0.0 ? windowScale : 1.0;
    const int width = static_cast<int>(std::lround(viewPoints.width * scale));
    const int height = static_cast<int>(std::lround(viewPoints.height * scale));
    const std::string_view setting = rendererSetting();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const auto record = OpenGlDriverRecord::load(defaults);
    RendererChoice::Step step = RendererChoice::atLaunch(setting, record, OpenGlDriverRecord::now());
    // The only other way atLaunch returns Software is through skipsAsking, which needs a record,
    // so record->renderer below is present.
    if (step == RendererChoice::Step::Software && setting == kSoftwareRenderer) {
        spdlog::info("{}={}: drawing in software", kRendererVariable, kSoftwareRenderer);
    } else if (step == RendererChoice::Step::Software) {
        spdlog::info("The OpenGL driver was a software rasteriser ({}) when last asked; drawing in software ({}={} "
                     "keeps OpenGL)",
                     record->renderer, kRendererVariable, kAcceleratedRenderer);
    }
    // Every step but AskDriver releases the probe unasked; answer() below asks it first if
    // prepareRendererChoice did not.
    if (step != RendererChoice::Step::AskDriver) {
        OpenGlProbe::cancel();
    } else {
        // Asked in a process of its own when the game forked one (and asked
        // it early, in prepareRendererChoice): the driver it loads goes with
        // that process. Without one, it is asked here as the renderer is made.
        const auto name = OpenGlProbe::answer();
        // An empty name (no OpenGL renderer) is not stored, so the next launch asks again.
        if (name && !name->empty()) {
            OpenGlDriverRecord::save(defaults, {*name, OpenGlDriverRecord::now()});
        }
        // No answer gives AskHere, which takes the OpenGL path below like OpenGl; only Software is
        // treated apart.
        step = RendererChoice::fromProbe(name);
        // fromProbe returns Software only when a name came back, so dereferencing name here holds.
        if (step == RendererChoice::Step::Software && name->empty()) {
            spdlog::info("No OpenGL renderer; drawing in software");
        } else if (step == RendererChoice::Step::Software) {
            spdlog::info("The OpenGL driver is a software rasteriser ({}); drawing in software ({}={} keeps OpenGL)",
                         *name, kRendererVariable, kAcceleratedRenderer);
        }
    }
    const bool software = step == RendererChoice::Step::Software;
    constexpr Uint32 kWindowFlags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Made for OpenGL from the start, so that trying its renderer does not
    // replace the window (a click on the first one would be lost).
    SDL_Window* window = nullptr;
    if (!software) {
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  kWindowFlags | SDL_WINDOW_OPENGL);
    }
    // Reached for the Software step or when an OpenGL window could not be made; the window then
    // has no OpenGL flag.
    if (window == nullptr) {
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  kWindowFlags);
    }
    if (window == nullptr) {
        spdlog::error("Could not open the game window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Renderer* sdlRenderer = nullptr;
    if (!software) {
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // A failed accelerated renderer leaves sdlRenderer null, so the software renderer is made
        // below on the same window.
        if (sdlRenderer == nullptr) {
            spdlog::warn("No accelerated renderer ({}); drawing in software", SDL_GetError());
        }
    }
    // This check is also how the AskHere path learns the driver's name. It is skipped only when
    // the setting insists on OpenGL.
    if (sdlRenderer != nullptr && setting != kAcceleratedRenderer) {
        // Mesa's software rasterisers call themselves accelerated, yet drawing
        // through them costs several times the CPU of SDL's own software path.
        const std::string glName = OpenGlProbe::rendererName(sdlRenderer);
        // Saving here refreshes the record's time on every launch that makes an OpenGL renderer.
        // An empty name, from a non-OpenGL SDL renderer, leaves the old record.
        if (!glName.empty()) {
            OpenGlDriverRecord::save(defaults, {glName, OpenGlDriverRecord::now()});
        }
        if (SdlBackend::namesSoftwareRasteriser(glName)) {
            spdlog::info("The OpenGL driver is a software rasteriser ({}); drawing in software ({}={} keeps OpenGL)",
                         glName, kRendererVariable, kAcceleratedRenderer);
            // The window keeps its OpenGL flag; only the renderer is replaced, with the software
            // one made below.
            SDL_DestroyRenderer(sdlRenderer);
            sdlRenderer = nullptr;
        }
    }
    // Reached for the Software step, for a failed accelerated renderer, or for a dropped software
    // rasteriser.
    if (sdlRenderer == nullptr) {
        // Drawing in software, the window's pixels go straight to the display
        // (shared memory under X11). Left to itself SDL may show them through
        // an OpenGL texture, which without a graphics card is a second software
        // rasteriser: two thirds of the time of a moving frame. The environment
        // setting of the same name still overrides this.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (sdlRenderer == nullptr) {
        spdlog::error("Could not make a renderer for the window: {}", SDL_GetError());
        // Undoes create in reverse order: window first, then the subsystems.
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Drawing is in points whatever the window's pixels: a 480×320 view shown in a 960×640 window
    // is scaled by 2.
    SDL_RenderSetLogicalSize(sdlRenderer, static_cast<int>(viewPoints.width), static_cast<int>(viewPoints.height));
    // Text input stays off until a text field turns it on through setTextInputActive.
    SDL_StopTextInput();
    auto drawing = std::make_unique<SdlRenderer>(sdlRenderer);
    // Copying a kept picture is cheap only where the pixels are in memory.
    drawing->setFrameCacheEnabled(drawing->isSoftware(), SDL_GetWindowPixelFormat(window));
    spdlog::info("Drawing with SDL's {} renderer ({})", drawing->getName(),
                 drawing->isSoftware() ? "software" : "accelerated");
    // The constructor is private, so std::make_shared cannot reach it; the object is built with
    // new.
    return std::shared_ptr<SdlBackend>(new SdlBackend(window, std::move(drawing), viewPoints));
}

SdlBackend::SdlBackend(SDL_Window* sdlWindow, std::unique_ptr<SdlRenderer> sdlRenderer, Size size)
    : window(sdlWindow), renderer(std::move(sdlRenderer)), viewSize(size)
{}

SdlBackend::~SdlBackend()
{
    // The drawing is released first, while the window it draws into still exists.
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::beginFrame(const Color& clearColor)
{
    renderer->beginFrame(clearColor);
}

void SdlBackend::endFrame()
{
    renderer->finishFrame();
    SDL_RenderPresent(renderer->get());
    // bench/first_frame.sh times a launch up to this line.
    if (!shownFirstFrame) {
        // The flag makes the log line appear once, for the first presented frame only.
        shownFirstFrame = true;
        spdlog::info("First frame shown");
    }
}

void SdlBackend::drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                               const std::vector<int>& indices, BlendMode blend)
{
    renderer->drawTriangles(texture, vertices, indices, blend);
}

void SdlBackend::drawTextureRect(const Texture2D& texture, const Rect& source, const Rect& target, double degrees,
                                 bool flipX, bool flipY, const Color& color, BlendMode blend)
{
    renderer->drawTextureRect(texture, source, target, degrees, flipX, flipY, color, blend);
}

void SdlBackend::fillRect(const Rect& target, const Color& color)
{
    renderer->fillRect(target, color);
}

void SdlBackend::setClipRect(const std::optional<Rect>& pixels)
{
    renderer->setClipRect(pixels);
}

bool SdlBackend::beginOffscreen(int width, int height, const Color& clearColor)
{
    return renderer->beginOffscreen(width, height, clearColor);
}

std::optional<Image> SdlBackend::endOffscreen()
{
    return renderer->endOffscreen();
}

void SdlBackend::setTextInputActive(bool active)
{
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool SdlBackend::setClipboardText(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        spdlog::warn("The window's clipboard did not take the text: {}", SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> SdlBackend::getClipboardText() const
{
    if (SDL_HasClipboardText() != SDL_TRUE) {
        return std::nullopt;
    }
    char* held = SDL_GetClipboardText();
    if (held == nullptr) {
        return std::nullopt;
    }
    std::string text(held);
    SDL_free(held);
    return text;
}

bool SdlBackend::pollEvents(Director& director)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            // Returning at once leaves any later events queued for the next call.
            return false;
        }
        handleEvent(event, director);
    }
    return true;
}

void SdlBackend::handleEvent(const SDL_Event& event, Director& director)
{
    TouchDispatcher& touches = director.getTouchDispatcher();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; the finger events carry those touches.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            // Only the left button makes a mouse touch; mouseDown then lets motion and release
            // continue that same touch.
            mouseDown = true;
            touches.touchBegan(kMouseTouchId,
                               Point{static_cast<double>(event.button.x), static_cast<double>(event.button.y)});
        }
        break;
    case SDL_MOUSEMOTION:
        // Updated on every motion, pressed or not and even when synthesised from touch, so the
        // wheel scrolls where the pointer last was.
        lastMouse = Point{static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)};
        if (mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
            touches.touchMoved(kMouseTouchId,
                               Point{static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // A release with no press seen, such as one begun outside the window, sends no touchEnded.
        if (mouseDown && event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            mouseDown = false;
            touches.touchEnded(kMouseTouchId,
                               Point{static_cast<double>(event.button.x), static_cast<double>(event.button.y)});
        }
        break;
    case SDL_MOUSEWHEEL:
        // With a flipped wheel SDL reports inverted deltas; negating them gives one sign for one
        // physical direction.
        touches.scrollWheel(
            lastMouse, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as 0 to 1 across the window; scaling by the view gives
        // points. Example: x 0.5 in a 480-point view is 240.
        const Point location{event.tfinger.x * viewSize.width, event.tfinger.y * viewSize.height};
        const std::int64_t id = fingerTouchId(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            touches.touchBegan(id, location);
        } else if (event.type == SDL_FINGERMOTION) {
            touches.touchMoved(id, location);
        } else {
            touches.touchEnded(id, location);
        }
        break;
    }
    case SDL_TEXTINPUT:
        director.insertText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The window's picture (and render targets) are gone: draw it again.
        RedrawFlag::mark();
        break;
    case SDL_APP_LOWMEMORY:
        if (lifecycle) {
            lifecycle->memoryWarning();
        }
        break;
    case SDL_KEYDOWN:
        // Only these editing keys are used; every other key press is ignored, and typed characters
        // arrive as SDL_TEXTINPUT.
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            director.deleteBackward();
        } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
            director.insertReturn();
        } else if (event.key.keysym.sym == SDLK_ESCAPE) {
            director.endTextEditing();
        }
        break;
    default:
        break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& event)
{
    // Frames are drawn only when something changed; a window uncovered,
    // resized or shown again needs its picture now.
    if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED
        || event.event == SDL_WINDOWEVENT_SHOWN || event.event == SDL_WINDOWEVENT_RESTORED) {
        // A redraw is marked even when no lifecycle is set.
        RedrawFlag::mark();
    }
    if (!lifecycle) {
        return;
    }
    spdlog::debug("Window event {}", static_cast<int>(event.event));
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        lifecycle->becomeActive();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        lifecycle->resignActive();
        break;
    // Only minimising counts: SDL also hides and shows a new window once
    // while it is being made.
    case SDL_WINDOWEVENT_MINIMIZED:
        lifecycle->enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // A window restored plays again, also before it has the focus.
        if (lifecycle->getState() == ApplicationLifecycle::State::Background) {
            lifecycle->enterForeground();
            lifecycle->becomeActive();
        }
        break;
    default:
        break;
    }
}

} // namespace quorvane
