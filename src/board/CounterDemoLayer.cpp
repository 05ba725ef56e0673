/*
 * A demo screen that rebuilds itself on every enter. It lays a cover background and two
 * translucent strips, then adds two default counters and two progress-bar counters, all showing
 * StartCount of Target. After UpdateDelay seconds it updates every counter to ShownCount. The
 * counters vector exists so that one delayed update can reach all four.
 */
#include "board/CounterDemoLayer.h"

#include "board/DefaultCandyCounter.h"
#include "board/ProgressBarCandyCounter.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/SceneNode.h"

namespace quorvane {

namespace {
constexpr int StripZ = 1;
constexpr int CounterZ = 2;
// A dark band under the counters, as the board's header gives them, so the
// white counts read against the sky.
const Color StripColor = Color::fromBytes(59, 42, 102, 150);
constexpr double StripHeightShare = 0.16;
} // namespace

std::shared_ptr<SceneNode> CounterDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<CounterDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void CounterDemoLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    // Drops the counters from any earlier enter, so the delayed update touches only the ones built
    // now.
    counters.clear();
    const Size view = getWinSize();
    setupBackground(BackgroundImage, BackgroundModeCover);
    for (const double middle : {0.75, 0.5}) {
        auto strip = LayerColor::create(StripColor, Size{view.width, view.height * StripHeightShare});
        // Each strip is centred on a row of counters. In a view 1000 high the strips are 160 high,
        // the upper one starting at y 670.
        strip->setPosition(Point{0.0, view.height * (middle - StripHeightShare / 2.0)});
        addChild(strip, StripZ);
    }
    addCounter(DefaultCandyCounter::create(StartCount, Target, view.width * 0.3, view.height * 0.75, BlueCandy));
    addCounter(DefaultCandyCounter::create(StartCount, Target, view.width * 0.6, view.height * 0.75, YellowCandy));
    addCounter(ProgressBarCandyCounter::create(StartCount, Target, view.width * 0.3, view.height * 0.5, ShortBar));
    addCounter(ProgressBarCandyCounter::create(StartCount, Target, view.width * 0.7, view.height * 0.5,
                                               ProgressBarCandyCounter::LongIconName));
    // A weak pointer, so the delayed callback does nothing once the layer is gone.
    const std::weak_ptr<CounterDemoLayer> layer = weakSelf<CounterDemoLayer>();
    scheduleOnce(
        "updateCounters",
        [layer](double) {
            if (auto self = layer.lock()) {
                self->updateCounters();
            }
        },
        UpdateDelay);
}

void CounterDemoLayer::addCounter(const std::shared_ptr<CandyCounter>& counter)
{
    counter->addToParent(*this, CounterZ);
    counters.push_back(counter);
}

void CounterDemoLayer::updateCounters()
{
    for (const auto& counter : counters) {
        counter->update(ShownCount, Target, CandyCounter::CounterTag, true);
    }
}

} // namespace quorvane
