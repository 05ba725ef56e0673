#pragma once
// A menu item drawn by a label: it grows a little while selected and turns
// grey while disabled.
#include <memory>

#include "platform/engine/Label.h"
#include "platform/engine/MenuItem.h"

namespace quorvane {

class MenuItemLabel : public MenuItem {
public:
    static constexpr double kSelectedScale = 1.2;

    static std::shared_ptr<MenuItemLabel> create(std::shared_ptr<Label> label, Callback callback);

    std::shared_ptr<Label> getLabel() const { return label; }
    void setDisabledColor(const Color& color) { disabledColor = color; }
    void setEnabled(bool value) override;
    void select() override;
    void unselect() override;

private:
    std::shared_ptr<Label> label;
    Color enabledColor = Color::white();
    Color disabledColor{0.5, 0.5, 0.5, 1.0};
};

} // namespace quorvane
