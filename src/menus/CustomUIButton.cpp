/*
 * Builds a chooser button whose picture and centred name sit only inside its background frame,
 * whose touch-down action fires as soon as a touch begins, and which can carry a smaller
 * CustomUIButton as a delete cross. setTitle only stores the name. setBackgroundImage makes the
 * plate and the name view, so the title must be set before the picture. Both touch paths hold a
 * strong reference to the button and a copy of the callback while it runs.
 */
#include "menus/CustomUIButton.h"

#include <algorithm>

#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayImageView.h"
#include "platform/app/TextView.h"
#include "platform/engine/Label.h"
#include "shell/media/QuorvaneCocosUtil.h"

namespace quorvane {

std::shared_ptr<CustomUIButton> CustomUIButton::create(const Rect& frame)
{
    auto button = std::make_shared<CustomUIButton>();
    button->setFrame(frame);
    return button;
}

void CustomUIButton::setTitle(const std::string& text, const std::string& fontName, double fontSize, const Color& color)
{
    // Only stored: nothing on screen changes until setBackgroundImage is called again.
    title = text;
    titleFont = fontName;
    titleFontSize = fontSize;
    titleColor = color;
}

void CustomUIButton::setBackgroundImage(const std::string& file)
{
    backgroundImage = file;
    // The old plate and name view are taken away first, so calling this again replaces them rather
    // than stacking them.
    if (plate) {
        plate->removeFromSuperview();
    }
    if (titleView) {
        titleView->removeFromSuperview();
        titleView.reset();
    }
    plate = OverlayImageView::create(file, backgroundFrame);
    // The plate and the name take no touches, so touches reach the button itself.
    plate->setUserInteractionEnabled(false);
    addSubview(plate);
    if (title.empty()) {
        return;
    }
    // One line of the name, centred on the plate.
    const double lineHeight =
        titleFontSize > 0.0 ? Label::create(title, titleFont, titleFontSize)->getContentSize().height : 0.0;
    // The name view is one measured line plus the two text insets, capped at the plate height,
    // then centred. For a 100-point plate and a 30-point line, height is min(100, 30 + 2 × inset)
    // and the view starts (100 − height) / 2 below the plate's top. A font size of zero measures
    // no line.
    const double height = std::min(backgroundFrame.size.height, lineHeight + 2.0 * TextView::kTextInset);
    auto text = TextView::create(Size{backgroundFrame.size.width, height}, title);
    text->setFont(titleFont, titleFontSize);
    text->setTextColor(titleColor);
    text->setTextAlignment(TextAlignment::Center);
    titleView = OverlayControlHost::create(text,
                                           Rect{backgroundFrame.origin.x,
                                                backgroundFrame.origin.y + (backgroundFrame.size.height - height) / 2.0,
                                                backgroundFrame.size.width, height});
    titleView->setUserInteractionEnabled(false);
    addSubview(titleView);
}

void CustomUIButton::addDeleteButtonWithCallBack(std::function<void(CustomUIButton& button)> callback, double size)
{
    deleteCallBack = std::move(callback);
    if (deleteButton) {
        deleteButton->removeFromSuperview();
    }
    // Uses the current frame width, so the button's frame must be set before the cross is added.
    const Rect frame{getFrame().size.width - size, 0.0, size, size};
    deleteButton = create(frame);
    deleteButton->setBackgroundFrame(Rect{0.0, 0.0, size, size});
    deleteButton->setBackgroundImage(DeleteButtonImage);
    // Weak, because this button owns the cross and the cross owns this action; a strong capture
    // would keep both alive.
    const std::weak_ptr<CustomUIButton> weak = weakAs<CustomUIButton>();
    deleteButton->setTouchDownAction([weak](CustomUIButton&) {
        if (auto self = weak.lock()) {
            self->deleteClicked();
        }
    });
    addSubview(deleteButton);
}

void CustomUIButton::deleteClicked()
{
    if (!deleteCallBack) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playSound(DeleteSound);
    // The callback may remove this button or replace its callback. The strong reference and the
    // copy keep both alive until the callback returns.
    const auto keep = sharedAs<CustomUIButton>();
    const auto callback = deleteCallBack;
    callback(*this);
}

bool CustomUIButton::answersTaps() const
{
    // With a touch-down action set, the button answers taps whenever it takes touches, whatever
    // the base class decides.
    return touchDown ? takesTouches() : OverlayButton::answersTaps();
}

bool CustomUIButton::viewTouchBegan(Touch& touch, const TouchEvent& event)
{
    // The base handling runs first. The action runs after notePressed, under the same strong
    // reference and callback copy as the delete path.
    const bool taken = OverlayButton::viewTouchBegan(touch, event);
    if (touchDown) {
        const auto keep = sharedAs<CustomUIButton>();
        const auto action = touchDown;
        notePressed();
        action(*this);
    }
    return taken;
}

} // namespace quorvane
