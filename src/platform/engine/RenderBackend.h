#pragma once
// What the engine draws through: the SDL window back end for the game and
// the headless one for tests and CI. Both draw textured and coloured
// triangles, textured rectangles (blitted, where a back end can) and plain
// rectangles into a frame, can render off screen into an image (render
// textures, snapshots), and report input to the director.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/BlendMode.h"
#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RenderVertex.h"
#include "platform/engine/Size.h"

namespace quorvane {

class Director;
class Texture2D;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // The frame size in pixels.
    virtual Size getOutputSize() const = 0;

    virtual void beginFrame(const Color& clearColor) = 0;
    // Shows the frame (a window back end presents it).
    virtual void endFrame() = 0;
    // Triangles (three indices each); `texture` may be nullptr for plain
    // colour (give such vertices texture coordinates spanning 0..1 anyway).
    virtual void drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                               const std::vector<int>& indices, BlendMode blend) = 0;
    // The texture's `source` rectangle (texture pixels, origin top left) over
    // `target` (target pixels), mirrored within it when asked, then turned by
    // `degrees` clockwise about the target's centre; modulated by `color`.
    // By default two triangles; the SDL back ends blit.
    virtual void drawTextureRect(const Texture2D& texture, const Rect& source, const Rect& target, double degrees,
                                 bool flipX, bool flipY, const Color& color, BlendMode blend);
    // A rectangle of target pixels in one colour, blended over the target.
    virtual void fillRect(const Rect& target, const Color& color);
    // Limits drawing to a rectangle of target pixels; nullopt removes the limit.
    virtual void setClipRect(const std::optional<Rect>& pixels) = 0;

    // Draws into a new width x height target until endOffscreen(), which
    // answers the picture. Offscreen passes do not nest.
    virtual bool beginOffscreen(int width, int height, const Color& clearColor) = 0;
    virtual std::optional<Image> endOffscreen() = 0;

    // The last finished frame as an image, when the back end can read it back.
    virtual std::optional<Image> captureFrame() = 0;

    // Reads pending input and hands it to the director; false when the user
    // asked to quit.
    virtual bool pollEvents(Director& director) = 0;
    // Starts or stops the platform's text input (a text field has focus).
    virtual void setTextInputActive(bool active) = 0;

    // Puts text on the window system's clipboard; false when it did not
    // take it. Without a window (headless runs, tests) a stand-in keeps the
    // text and logs its size, so a run can show that something was copied.
    virtual bool setClipboardText(const std::string& text);
    // What the clipboard holds; nullopt when it holds no text.
    virtual std::optional<std::string> getClipboardText() const;

private:
    std::optional<std::string> clipboardStandIn;
};

} // namespace quorvane
