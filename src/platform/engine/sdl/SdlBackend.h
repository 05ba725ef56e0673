#pragma once
// The back end of the game's window: an SDL2 window with an SDL_Renderer
// (hardware when there is a graphics driver), the view in points as the renderer's logical
// size, and the mouse, touch and keyboard events turned into touches and
// text input for the director. Window focus, minimising and low memory go to
// the application's lifecycle when one is set.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/RenderBackend.h"
#include "platform/engine/sdl/SdlRenderer.h"

namespace quorvane {

class ApplicationLifecycle;

class SdlBackend : public RenderBackend {
public:
    // The touch id of the mouse.
    static constexpr std::int64_t kMouseTouchId = -1;
    // Set to kSoftwareRenderer, the window draws with SDL's software
    // renderer even where an accelerated one exists (for checking the
    // machines without a graphics driver); set to kAcceleratedRenderer, it
    // keeps OpenGL even when the driver rasterises in software.
    static constexpr const char* kRendererVariable = "QUORVANE_RENDERER";
    static constexpr const char* kSoftwareRenderer = "software";
    static constexpr const char* kAcceleratedRenderer = "accelerated";

    // Whether an OpenGL renderer string names one of Mesa's CPU rasterisers.
    static bool namesSoftwareRasteriser(std::string_view glRenderer);

    // At start-up, well before the window is made: asks the OpenGL probe
    // (OpenGlProbe) when the window will want its answer, so the probe runs
    // while the launch goes on, and lets it go otherwise.
    static void prepareRendererChoice();
    // A window showing `viewPoints` at `windowScale` pixels per point;
    // nullptr (logged) when there is no display. The renderer is chosen by
    // RendererChoice: from the setting, the driver's record, or the probe.
    static std::shared_ptr<SdlBackend> create(const std::string& title, const Size& viewPoints, double windowScale);
    ~SdlBackend() override;

    Size getOutputSize() const override { return viewSize; }
    void beginFrame(const Color& clearColor) override;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend) override;
    void drawTextureRect(const Texture2D& texture, const Rect& source, const Rect& target, double degrees, bool flipX,
                         bool flipY, const Color& color, BlendMode blend) override;
    void fillRect(const Rect& target, const Color& color) override;
    void setClipRect(const std::optional<Rect>& pixels) override;
    bool beginOffscreen(int width, int height, const Color& clearColor) override;
    std::optional<Image> endOffscreen() override;
    // The window's frame is not kept after presenting; use Director::snapshot().
    std::optional<Image> captureFrame() override { return std::nullopt; }
    bool pollEvents(Director& director) override;
    void setTextInputActive(bool active) override;
    bool setClipboardText(const std::string& text) override;
    std::optional<std::string> getClipboardText() const override;
    // Receives the window's lifecycle events; nullptr for none. Not owned.
    void setLifecycle(ApplicationLifecycle* newLifecycle) { lifecycle = newLifecycle; }

private:
    SdlBackend(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer, Size viewSize);
    void handleEvent(const SDL_Event& event, Director& director);
    void handleWindowEvent(const SDL_WindowEvent& event);

    SDL_Window* window;
    std::unique_ptr<SdlRenderer> renderer;
    Size viewSize;
    bool mouseDown = false;
    bool shownFirstFrame = false;
    // Where the mouse was last seen (view points): the wheel's place.
    Point lastMouse;
    ApplicationLifecycle* lifecycle = nullptr;
};

} // namespace quorvane
