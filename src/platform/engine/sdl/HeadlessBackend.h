#pragma once
// The back end for tests, CI and `--headless` runs: no window and no
// display. Frames are drawn by SDL's software renderer into a surface in
// memory, so a test (or a person) can still look at a frame as an image.
// Input comes only from what the caller injects into the director.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/RenderBackend.h"
#include "platform/engine/sdl/SdlRenderer.h"

namespace quorvane {

class HeadlessBackend : public RenderBackend {
public:
    // Frames of width x height pixels; nullptr (logged) when SDL cannot make them.
    static std::shared_ptr<HeadlessBackend> create(int width, int height);
    ~HeadlessBackend() override;

    Size getOutputSize() const override;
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
    // The last frame drawn (the surface keeps it).
    std::optional<Image> captureFrame() override;
    bool pollEvents(Director& director) override;
    void setTextInputActive(bool active) override { textInputActive = active; }

    bool isTextInputActive() const { return textInputActive; }
    std::uint64_t getFrameCount() const { return frames; }
    // The frame cache is on from the start; off, every frame is drawn whole.
    void setFrameCacheEnabled(bool enabled) { renderer->setFrameCacheEnabled(enabled); }
    // Draw calls the last frame drew with the frame cache on (see SdlRenderer).
    std::size_t getDrawnCallCount() const { return renderer->getDrawnCallCount(); }
    long getRedrawnPixelCount() const { return renderer->getRedrawnPixelCount(); }
    std::size_t getScaledCopyCount() const { return renderer->getScaledCopyCount(); }

private:
    HeadlessBackend(SDL_Surface* surface, std::unique_ptr<SdlRenderer> renderer);

    SDL_Surface* surface;
    std::unique_ptr<SdlRenderer> renderer;
    bool textInputActive = false;
    std::uint64_t frames = 0;
};

} // namespace quorvane
