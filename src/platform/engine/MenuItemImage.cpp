/*
 * Builds image-based menu items and keeps exactly one of their sprites visible. The create()
 * overloads turn frame names into sprites, and an empty name means no sprite. createWithSprites()
 * adds each sprite as a centred child. Every state change calls the base setter first and then
 * showImages(), so the shown sprite always follows the current enabled and selected flags.
 */
#include "platform/engine/MenuItemImage.h"

namespace quorvane {

namespace {
std::shared_ptr<Sprite> spriteNamed(const std::string& name)
{
    return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
}
} // namespace

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                                     Callback callback)
{
    return create(normalImage, selectedImage, "", std::move(callback));
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                                     const std::string& disabledImage, Callback callback)
{
    return createWithSprites(spriteNamed(normalImage), spriteNamed(selectedImage), spriteNamed(disabledImage),
                             std::move(callback));
}

std::shared_ptr<MenuItemImage> MenuItemImage::createWithSprites(std::shared_ptr<Sprite> normal,
                                                                std::shared_ptr<Sprite> selected,
                                                                std::shared_ptr<Sprite> disabled, Callback callback)
{
    auto item = std::make_shared<MenuItemImage>();
    item->setCallback(std::move(callback));
    // A missing normal image is replaced by a plain Sprite, so normalImage is never null and can
    // give the item its size.
    item->normalImage = normal ? std::move(normal) : Sprite::create();
    item->selectedImage = std::move(selected);
    item->disabledImage = std::move(disabled);
    // The item takes the normal image's size, and each image is centred in it. The selected and
    // disabled images are not resized to match.
    item->setContentSize(item->normalImage->getContentSize());
    for (const auto& image : {item->normalImage, item->selectedImage, item->disabledImage}) {
        if (image) {
            image->setAnchorPoint(Point{0.5, 0.5});
            image->setPosition(Point{item->getContentSize().width / 2.0, item->getContentSize().height / 2.0});
            item->addChild(image);
        }
    }
    item->showImages();
    return item;
}

void MenuItemImage::setEnabled(bool value)
{
    // The base setter runs first so that showImages() reads the new state.
    MenuItem::setEnabled(value);
    showImages();
}

void MenuItemImage::select()
{
    MenuItem::select();
    showImages();
}

void MenuItemImage::unselect()
{
    MenuItem::unselect();
    showImages();
}

void MenuItemImage::showImages()
{
    // Disabled takes priority over selected. If a state has no image of its own, the normal image
    // is shown; for example, a disabled item without a disabled image shows its normal image.
    const std::shared_ptr<Sprite>* shown = &normalImage;
    if (!isEnabled() && disabledImage) {
        shown = &disabledImage;
    } else if (isEnabled() && isSelected() && selectedImage) {
        shown = &selectedImage;
    }
    // Compares the member slots rather than the sprites they point to, and hides every sprite that
    // is present except the chosen one.
    for (const auto* image : {&normalImage, &selectedImage, &disabledImage}) {
        if (*image) {
            (*image)->setVisible(image == shown);
        }
    }
}

} // namespace quorvane
