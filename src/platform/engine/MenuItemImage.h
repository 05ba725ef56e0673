#pragma once
// A menu item drawn by images: one for normal, one while selected and one
// while disabled (each optional but the normal one).
#include <memory>
#include <string>

#include "platform/engine/MenuItem.h"
#include "platform/engine/Sprite.h"

namespace quorvane {

class MenuItemImage : public MenuItem {
public:
    // Image files (or sprite frame names); empty names mean none.
    static std::shared_ptr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                                 Callback callback);
    static std::shared_ptr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                                 const std::string& disabledImage, Callback callback);
    static std::shared_ptr<MenuItemImage> createWithSprites(std::shared_ptr<Sprite> normal,
                                                            std::shared_ptr<Sprite> selected,
                                                            std::shared_ptr<Sprite> disabled, Callback callback);

    std::shared_ptr<Sprite> getNormalImage() const { return normalImage; }
    std::shared_ptr<Sprite> getSelectedImage() const { return selectedImage; }
    std::shared_ptr<Sprite> getDisabledImage() const { return disabledImage; }

    void setEnabled(bool value) override;
    void select() override;
    void unselect() override;

private:
    void showImages();

    std::shared_ptr<Sprite> normalImage;
    std::shared_ptr<Sprite> selectedImage;
    std::shared_ptr<Sprite> disabledImage;
};

} // namespace quorvane
