/*
 * Nodes are drawn off screen into a picture that a child sprite then shows. create() sizes a blank
 * image in pixels as points times the content scale and gives it to the sprite. A pass opens with
 * begin() or beginWithClear(), draws nodes with visitNode(), and closes with end(), which replaces
 * the sprite's texture with the back end's offscreen image. The drawing flag keeps passes from
 * nesting and turns visitNode() and end() into no-ops outside a pass.
 */
#include "platform/engine/RenderTexture.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/engine/Director.h"
#include "platform/engine/RenderBackend.h"
#include "platform/engine/Renderer.h"

namespace quorvane {

std::shared_ptr<RenderTexture> RenderTexture::create(double widthPoints, double heightPoints)
{
    auto texture = std::make_shared<RenderTexture>();
    const double scale = Director::getSharedInstance().getContentScaleFactor();
    // Points times scale, rounded: 100 x 50 points at scale 2 give a 200 x 100 pixel target.
    const int w = static_cast<int>(std::lround(widthPoints * scale));
    const int h = static_cast<int>(std::lround(heightPoints * scale));
    Image blank(w, h, Color::clear());
    if (blank.isEmpty()) {
        spdlog::error("Render texture of {}x{} points refused", widthPoints, heightPoints);
        // On refusal, pixelSize is never set, so open() turns down every pass while it reports
        // empty.
        return texture;
    }
    texture->pixelSize = Size{static_cast<double>(w), static_cast<double>(h)};
    texture->setContentSize(Size{widthPoints, heightPoints});
    texture->sprite->setTexture(Texture2D::create(std::move(blank), scale));
    texture->sprite->setPosition(Point{widthPoints / 2.0, heightPoints / 2.0});
    return texture;
}

RenderTexture::RenderTexture() : sprite(Sprite::create())
{
    setAnchorPoint(Point{0.5, 0.5});
    addChild(sprite);
}

bool RenderTexture::beginWithClear(const Color& color)
{
    return open(color, false);
}

bool RenderTexture::begin()
{
    return open(Color::clear(), true);
}

bool RenderTexture::open(const Color& clearColor, bool keepContent)
{
    RenderBackend* backend = Director::getSharedInstance().getBackend();
    if (drawing || backend == nullptr || pixelSize.isEmpty()) {
        return false;
    }
    if (!backend->beginOffscreen(static_cast<int>(pixelSize.width), static_cast<int>(pixelSize.height), clearColor)) {
        return false;
    }
    drawing = true;
    // The offscreen target starts cleared, so begin() keeps the old picture by redrawing the
    // current texture over the whole content area first.
    if (keepContent && sprite->getTexture()) {
        Renderer renderer(*backend, pixelSize);
        const auto& texture = *sprite->getTexture();
        renderer.drawTexture(texture, Rect{0, 0, pixelSize.width, pixelSize.height}, Rect{Point{}, getContentSize()},
                             Renderer::projection(getContentSize(), pixelSize), Color::white());
    }
    return true;
}

void RenderTexture::visitNode(Node& node)
{
    RenderBackend* backend = Director::getSharedInstance().getBackend();
    if (!drawing || backend == nullptr) {
        return;
    }
    Renderer renderer(*backend, pixelSize);
    // The node is placed by its parent's world transform and then projected into this texture's
    // pixels. Its world position in points therefore maps onto the texture directly, whatever this
    // node's own position.
    const AffineTransform parentToWorld =
        node.getParent() != nullptr ? node.getParent()->nodeToWorldTransform() : AffineTransform::identity();
    node.visit(renderer, parentToWorld.then(Renderer::projection(getContentSize(), pixelSize)), 1.0, Color::white());
}

void RenderTexture::end()
{
    RenderBackend* backend = Director::getSharedInstance().getBackend();
    if (!drawing || backend == nullptr) {
        return;
    }
    // The flag is cleared before reading back, so the pass is closed even when no image comes
    // back; in that case the sprite keeps its old texture.
    drawing = false;
    if (auto image = backend->endOffscreen()) {
        const double scale = Director::getSharedInstance().getContentScaleFactor();
        sprite->setTexture(Texture2D::create(std::move(*image), scale));
    }
}

void RenderTexture::clear(const Color& color)
{
    // An empty pass: opening clears the target to the colour, and ending hands that picture to the
    // sprite.
    if (beginWithClear(color)) {
        end();
    }
}

std::optional<Image> RenderTexture::newImage() const
{
    if (!sprite->getTexture()) {
        return std::nullopt;
    }
    return sprite->getTexture()->getImage();
}

bool RenderTexture::saveToFile(const std::filesystem::path& path) const
{
    const auto image = newImage();
    // False when there is no texture yet or when writing the PNG fails.
    return image && image->savePng(path);
}

} // namespace quorvane
