/*
 * Builds the gate demo screen. onEnter lays out a status label and an open button, then schedules
 * openGate to run shortly after entering. openGate adds a new gate to this layer's parent rather
 * than to the layer, and turns off both the button and the layer's touches. When the gate reports
 * an outcome, its text goes into the label, the button comes back on and the gate is handed to
 * onParentGateFinished. The gateShown flag keeps the button press and the timed call from stacking
 * two gates.
 */
#include "parents/ParentalGateDemoLayer.h"

#include "parents/NumericParentalGateScene.h"
#include "parents/ParentalGateBuilder.h"
#include "platform/engine/Label.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

std::shared_ptr<SceneNode> ParentalGateDemoLayer::scene()
{
    auto scene = SceneNode::create();
    scene->addChild(std::make_shared<ParentalGateDemoLayer>());
    return scene;
}

void ParentalGateDemoLayer::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setupBackground(BackgroundImage, BackgroundModeCover);
    const Size view = getWinSize();
    status = Label::create(WaitingText, FontUtil::headerFont(), FontUtil::largeFontSize());
    status->setColor(Color::fromBytes(40, 60, 120));
    status->setPosition(Point{view.width / 2.0, view.height * 0.7});
    addChild(status, ButtonZ);

    auto open = IconWithText::create(OpenText, FontUtil::headerFont(), FontUtil::mediumFontSize(),
                                     Point{view.width / 2.0, view.height * 0.4}, 1, Color::black(), OkButtonIcon,
                                     ButtonIconPath);
    // "Grown-ups" was wider than its button's picture.
    open->updateIconScale(1.0, computeLabelScale(*open));
    const auto layer = weakSelf<ParentalGateDemoLayer>();
    open->setTouchSelectorTarget(sharedAs<Node>());
    // Only toggle state 1 opens the gate. The weak pointer makes a press that arrives after the
    // layer is freed do nothing.
    open->setTouchToggleSelector([layer](const std::any&, int state) {
        if (auto self = layer.lock(); self && state == 1) {
            self->openGate();
        }
    });
    open->addToParent(*this, ButtonZ);
    openButton = open;

    // Opens the gate by itself 0.1 s after entering. If the button was pressed first, gateShown is
    // already set and this call returns at once.
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        layer,
        [layer] {
            if (auto self = layer.lock()) {
                self->openGate();
            }
        },
        OpenDelaySeconds);
}

void ParentalGateDemoLayer::openGate()
{
    Node* parent = getParent();
    // With no parent there is nowhere to place the gate, and an open gate is never doubled; both
    // cases return without changing anything.
    if (parent == nullptr || gateShown) {
        return;
    }
    gateShown = true;
    if (openButton) {
        openButton->setEnabled(false);
    }
    auto gate = ParentalGateBuilder::sharedInstance().getDefaultParentalGate();
    setUserInteractionEnabled(false);
    const auto layer = weakSelf<ParentalGateDemoLayer>();
    const std::weak_ptr<NumericParentalGateScene> weakGate = gate;
    // Shared by both outcomes. If either the layer or the gate has been freed, nothing is updated
    // and gateShown stays as it was.
    auto finish = [layer, weakGate](const char* text) {
        auto self = layer.lock();
        auto shown = weakGate.lock();
        if (self && shown) {
            self->status->setString(text);
            self->gateShown = false;
            if (self->openButton) {
                self->openButton->setEnabled(true);
            }
            self->onParentGateFinished(*shown);
        }
    };
    // The first callback ignores its string and reports ClearedText; the second reports
    // ClosedText.
    gate->setupWith(
        GateKey, [finish](const std::string&) { finish(ClearedText); }, [finish] { finish(ClosedText); }, nullptr);
    // Placed on the parent at ParentalGate::GateZ, so the gate covers this whole layer instead of
    // sitting inside it.
    parent->addChild(gate, ParentalGate::GateZ);
}

} // namespace quorvane
