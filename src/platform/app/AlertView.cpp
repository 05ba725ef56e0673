/*
 * Builds and runs a modal alert drawn by the engine: a full-screen dim layer with a centred panel
 * of buttons, message and title. create stores the texts, adds a default button when none is
 * given, and builds the view. show puts it up as an overlay and takes the keyboard focus. A tap
 * goes through buttonTapped to the delegate, then the handler, then dismissWithClickedButtonIndex,
 * which removes the overlay and gives the focus back.
 */
#include "platform/app/AlertView.h"

#include <spdlog/spdlog.h>

#include "platform/app/WidgetShapes.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::vector<std::string> buttonTitles,
                                             std::weak_ptr<AlertViewDelegate> delegate)
{
    auto alert = std::make_shared<AlertView>();
    alert->title = std::move(title);
    alert->message = std::move(message);
    alert->buttonTitles = std::move(buttonTitles);
    if (alert->buttonTitles.empty()) {
        alert->buttonTitles.emplace_back(kDefaultButtonTitle);
    }
    alert->delegate = std::move(delegate);
    alert->build();
    return alert;
}

void AlertView::presentAlertCenterAlerts()
{
    AlertCenter& center = AlertCenter::defaultCenter();
    // The presenter is set before the held alerts are drained, so later alerts are shown as they
    // arrive. Each view has no delegate, so only its handler hears the answer.
    center.setPresenter([](const AlertCenter::Alert& alert) {
        auto view = AlertView::create(alert.title, alert.message, alert.buttons);
        view->setButtonHandler(alert.answered);
        view->show();
    });
    // Alerts already held are shown oldest first, and takePendingAlerts empties the list.
    for (auto& alert : center.takePendingAlerts()) {
        auto view = AlertView::create(std::move(alert.title), std::move(alert.message), std::move(alert.buttons));
        view->setButtonHandler(std::move(alert.answered));
        view->show();
    }
}

AlertView::AlertView()
{
    // Enabled from the start, so the overlay receives the touches it swallows.
    setUserInteractionEnabled(true);
}

void AlertView::show()
{
    // A second show while presented does nothing, so the focus is not taken twice.
    if (isPresented()) {
        return;
    }
    spdlog::info("Showing the alert \"{}\"", Utf8::forLog(title));
    takeTextFocus();
    presentOverlay(kZOrder);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex)
{
    if (!isPresented()) {
        return;
    }
    // Held so the view outlives dismissOverlay while the delegate is still called with it.
    const auto keep = sharedAs<AlertView>();
    dismissOverlay();
    giveBackTextFocus();
    if (auto listener = delegate.lock()) {
        listener->alertViewDidDismissWithButtonIndex(*this, buttonIndex);
    }
}

std::string AlertView::getButtonTitleAtIndex(int buttonIndex) const
{
    if (buttonIndex < 0 || buttonIndex >= getNumberOfButtons()) {
        return {};
    }
    return buttonTitles[static_cast<std::size_t>(buttonIndex)];
}

std::shared_ptr<Button> AlertView::getButtonAtIndex(int buttonIndex) const
{
    if (buttonIndex < 0 || buttonIndex >= static_cast<int>(buttons.size())) {
        return nullptr;
    }
    return buttons[static_cast<std::size_t>(buttonIndex)];
}

bool AlertView::hitTestWithWorldPos(const Point&) const
{
    return true;
}

bool AlertView::touchBegan(Touch&, const TouchEvent&)
{
    return true;
}

void AlertView::build()
{
    const Size win = Director::getSharedInstance().getWinSize();
    const double scale = WidgetStyle::viewScale();
    setContentSize(win);
    addChild(LayerColor::create(Color{0.0, 0.0, 0.0, kDimOpacity}, win), 0);

    auto panel = buildPanel(scale, win.width * kPanelWidthFraction);
    panel->setPosition(Point{win.width / 2.0, win.height / 2.0});
    // A long message still fits: the whole panel shrinks.
    const double maxHeight = win.height * kMaxPanelHeightFraction;
    if (panel->getContentSize().height > maxHeight) {
        // With a 768-high window the limit is 706.56, so an 800-high panel is scaled by about
        // 0.883.
        panel->setScale(maxHeight / panel->getContentSize().height);
    }
    addChild(panel, 1);
}

std::shared_ptr<Node> AlertView::buildPanel(double scale, double panelWidth)
{
    const double padding = kPadding * scale;
    const double gap = kGap * scale;
    const double inner = panelWidth - 2.0 * padding;
    auto panel = Node::create();
    panel->setAnchorPoint(Point{0.5, 0.5});

    // Bottom up: buttons, message, title.
    const int count = getNumberOfButtons();
    const bool oneRow = count <= 2;
    const double buttonHeight = kButtonHeight * scale;
    const double buttonGap = kButtonGap * scale;
    // At scale 1 on a 480-wide panel, inner is 428. Two buttons share one row at (428 - 14) / 2 =
    // 207 each; three or more are stacked at the full inner width.
    const double buttonWidth = oneRow ? (inner - (count - 1) * buttonGap) / count : inner;
    for (int i = 0; i < count; ++i) {
        auto button = buildButton(buttonTitles[static_cast<std::size_t>(i)], Size{buttonWidth, buttonHeight}, scale, i);
        // Stacked, button 0 is the top row: with three buttons it has two rows below and sits at y
        // 26 + 2 * 72 = 170.
        const int rowsBelow = oneRow ? 0 : count - 1 - i;
        const double x = oneRow ? padding + i * (buttonWidth + buttonGap) : padding;
        const double y = padding + rowsBelow * (buttonHeight + buttonGap);
        button->setPosition(Point{x + buttonWidth / 2.0, y + buttonHeight / 2.0});
        panel->addChild(button, 1);
        buttons.push_back(button);
    }
    const int rows = oneRow ? 1 : count;
    // Text starts one padding above the buttons: 26 + 58 + 26 = 110 for one row.
    double y = padding + rows * buttonHeight + (rows - 1) * buttonGap + padding;

    // Each label is anchored at its bottom centre and raises y by its height, so the texts stack
    // upward in call order.
    auto addText = [&](const std::string& text, const char* font, double size, const Color& color) {
        auto label = Label::create(text, font, size * scale);
        label->setMaxLineWidth(inner);
        label->setHorizontalAlignment(TextAlignment::Center);
        label->setColor(color);
        label->setAnchorPoint(Point{0.5, 0.0});
        label->setPosition(Point{panelWidth / 2.0, y});
        panel->addChild(label, 1);
        y += label->getContentSize().height;
    };
    if (!message.empty()) {
        addText(message, WidgetStyle::kFont, kMessageFontSize, WidgetStyle::kSecondaryTextColor);
        if (!title.empty()) {
            y += gap;
        }
    }
    if (!title.empty()) {
        addText(title, WidgetStyle::kBoldFont, kTitleFontSize, WidgetStyle::kTextColor);
    }
    if (!message.empty() || !title.empty()) {
        y += padding;
    } else {
        y -= padding;
    }

    const Size size{panelWidth, y};
    panel->setContentSize(size);
    auto shadow = WidgetShapes::roundedRectSprite(size, kCornerRadius * scale, Color::black());
    shadow->setOpacity(kShadowOpacity);
    shadow->setPosition(Point{0.0, -kShadowOffset * scale});
    // Shadow at z -1 and fill at z 0 sit behind the buttons and text at z 1; the shadow is shifted
    // down by kShadowOffset times the scale.
    panel->addChild(shadow, -1);
    panel->addChild(WidgetShapes::roundedRectSprite(size, kCornerRadius * scale, WidgetStyle::kPanelColor), 0);
    return panel;
}

std::shared_ptr<Button> AlertView::buildButton(const std::string& buttonTitle, const Size& size, double scale,
                                               int index)
{
    const double radius = kButtonCornerRadius * scale;
    // Beside another button, the first (cancel) button is the quieter one.
    const bool quiet = index == 0 && getNumberOfButtons() == 2;
    const Color fill = quiet ? kCancelButtonColor : WidgetStyle::kAccentColor;
    const Color pressed = quiet ? kCancelButtonPressedColor : WidgetStyle::kAccentPressedColor;
    auto button = Button::create("", WidgetShapes::roundedRectFrame(size, radius, fill),
                                 WidgetShapes::roundedRectFrame(size, radius, pressed));
    auto label = button->getLabel();
    label->setFontName(WidgetStyle::kBoldFont);
    label->setFontSize(kButtonFontSize * scale);
    label->setColor(quiet ? WidgetStyle::kAccentColor : Color::white());
    button->setTitle(buttonTitle);
    const double room = size.width - 2.0 * kButtonTitleMargin * scale;
    const double width = label->getContentSize().width;
    // A title wider than the room shrinks to fit: a 207-wide button has 183 of room, so a 244-wide
    // title is scaled by 0.75.
    if (width > room && width > 0.0) {
        label->setScale(room / width);
    }
    // The alert is captured weakly because the button lives in the alert's own tree; a tap after
    // the alert is gone does nothing.
    button->setCallback([weak = weakAs<AlertView>(), index](Button&) {
        if (auto alert = weak.lock()) {
            alert->buttonTapped(index);
        }
    });
    return button;
}

void AlertView::buttonTapped(int buttonIndex)
{
    if (!isPresented()) {
        return;
    }
    const auto keep = sharedAs<AlertView>();
    // The delegate is told first, then the handler, then the dismissal reports the same index to
    // the delegate again.
    if (auto listener = delegate.lock()) {
        listener->alertViewClickedButtonAtIndex(*this, buttonIndex);
    }
    if (buttonHandler) {
        buttonHandler(buttonIndex);
    }
    dismissWithClickedButtonIndex(buttonIndex);
}

void AlertView::takeTextFocus()
{
    Director& director = Director::getSharedInstance();
    // Only a field that held the focus is remembered, weakly, and then detached from the keyboard.
    if (auto field = director.getTextInputFocus()) {
        focusBeforeShowing = field;
        field->detachWithIME();
    }
}

void AlertView::giveBackTextFocus()
{
    auto field = focusBeforeShowing.lock();
    focusBeforeShowing.reset();
    // The focus goes back only if the field still runs and nothing else took the focus while the
    // alert showed.
    if (field && field->isRunning() && !Director::getSharedInstance().getTextInputFocus()) {
        field->attachWithIME();
    }
}

} // namespace quorvane
