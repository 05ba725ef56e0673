#include "shell/screens/PausePanelStandIn.h"

#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Sprite.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

namespace {
constexpr double TitleHeightShare = 0.66;
constexpr double ResumeHeightShare = 0.47;
constexpr double QuitHeightShare = 0.32;
} // namespace

std::shared_ptr<PausePanelStandIn> PausePanelStandIn::create(const PausePanelCallbacks& callbacks)
{
    auto panel = std::make_shared<PausePanelStandIn>(callbacks);
    panel->build();
    return panel;
}

PausePanelStandIn::PausePanelStandIn(PausePanelCallbacks panelCallbacks) : callbacks(std::move(panelCallbacks))
{}

void PausePanelStandIn::build()
{
    const Size view = Director::getSharedInstance().getWinSize();
    setContentSize(view);
    setUserInteractionEnabled(true);

    // Black at CoverOpacity alpha, the size of the view, beneath everything else at z 0.
    addChild(LayerColor::create(Color{0.0, 0.0, 0.0, CoverOpacity}, view), 0);

    auto card = Sprite::create(PanelImage);
    if (card->getContentSize().height > 0.0) {
        // Sized by height: a 400-tall card in an 800-tall view gets scale 1.24, so 496 points
        // tall; a zero height keeps scale 1.
        card->setScale(view.height * PanelHeightShare / card->getContentSize().height);
    }
    card->setPosition(Point{view.width / 2.0, view.height / 2.0});
    addChild(card, 1);

    auto title = Label::create(TitleText, FontUtil::buttonFont(), FontUtil::largeFontSize());
    title->setColor(Color::fromBytes(90, 60, 150));
    title->setPosition(Point{view.width / 2.0, view.height * TitleHeightShare});
    addChild(title, 2);

    // Resume at 47% and Quit at 32% of the view height, below the title at 66%.
    resumeButton = makeButton(ResumeText, ResumeButtonName, callbacks.onResume,
                              Point{view.width / 2.0, view.height * ResumeHeightShare});
    quitButton =
        makeButton(QuitText, QuitButtonName, callbacks.onQuit, Point{view.width / 2.0, view.height * QuitHeightShare});
}

std::shared_ptr<Button> PausePanelStandIn::makeButton(const std::string& title, const std::string& name,
                                                      const PausePanelCallbacks::Callback& callback, const Point& at)
{
    const Size view = Director::getSharedInstance().getWinSize();
    auto button = Button::create(title, ButtonImage);
    button->setName(name);
    button->getLabel()->setFontName(FontUtil::buttonFont());
    button->getLabel()->setFontSize(FontUtil::mediumFontSize());
    // A width of 0 is passed with a height of ButtonHeightShare of the view.
    button->setPreferredSize(Size{0.0, view.height * ButtonHeightShare});
    button->setAnchorPoint(Point{0.5, 0.5});
    button->setPosition(at);
    // The callback is copied in; an empty one leaves the button doing nothing, and a set one gets
    // the pressed button as its sender.
    button->setCallback([callback](Button& pressed) {
        if (callback) {
            callback(&pressed);
        }
    });
    addChild(button, 2);
    return button;
}

bool PausePanelStandIn::hitTestWithWorldPos(const Point&) const
{
    // True for any point, so the whole screen counts as the panel, not only the card.
    return true;
}

bool PausePanelStandIn::touchBegan(Touch&, const TouchEvent&)
{
    return true;
}

} // namespace quorvane
