// One engine frame (timers, actions, particles and a headless draw) of a
// busy screen: 40 moving sprites, 40 labels and 50 particles, against the
// 33.3 ms budget of a frame at 30 frames a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameBench.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerGradient.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/actions/RepeatForever.h"
#include "platform/engine/actions/Sequence.h"

namespace {

using namespace quorvane;

// These counts set the scene's load, and kParticles is also reported as a counter so results show
// the particle cap used.
constexpr int kSprites = 40;
constexpr int kLabels = 40;
constexpr int kParticles = 50;

// FrameBench::run calls this after the director has been reset, so the window size read below
// comes from the fresh director.
std::shared_ptr<SceneNode> buildBusyScene()
{
    auto scene = SceneNode::create();
    const Size view = Director::getSharedInstance().getWinSize();
    auto background = LayerGradient::create(Color::fromBytes(90, 160, 230), Color::fromBytes(30, 60, 120));
    background->setContentSize(view);
    scene->addChild(background, -1);

    // Draws a pink disc on a clear 96x96 image: a pixel is pink when its squared distance from the
    // centre (47.5, 47.5) is under 46². For example, the corner (0,0) gives 4512.5 > 2116, so it
    // is clear, while (48,48) gives 0.5, so it is pink.
    Image candy(96, 96, Color::white());
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            const double dx = x - 47.5;
            const double dy = y - 47.5;
            candy.setPixel(x, y, dx * dx + dy * dy < 46.0 * 46.0 ? Color{1, 0.4, 0.6, 1} : Color::clear());
        }
    }
    // One texture is shared by all 40 sprites.
    auto texture = Texture2D::create(std::move(candy));
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = Sprite::createWithTexture(texture);
        // Sprites sit on a grid of 8 columns, 120 apart, and rows 140 apart; i = 9 lands at column
        // 1, row 1, which is (180, 220).
        sprite->setPosition(Point{60.0 + (i % 8) * 120.0, 80.0 + (i / 8) * 140.0});
        sprite->setRotation(i * 9.0);
        // Even sprites hop 20 right and odd ones 20 left, then back, once a second forever, so
        // every frame has running actions.
        const double hop = (i % 2 == 0 ? 1.0 : -1.0) * 20.0;
        sprite->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5, Point{hop, 0}), MoveBy::create(0.5, Point{-hop, 0})})));
        scene->addChild(sprite);
    }
    for (int i = 0; i < kLabels; ++i) {
        // i = 3 gives "21 + 3 = ?". Each label sits 40 below its sprite's row and is drawn above
        // the sprites.
        auto label = Label::create(std::to_string(i * 7) + " + " + std::to_string(i) + " = ?", "", 22);
        label->setPosition(Point{60.0 + (i % 8) * 120.0, 40.0 + (i / 8) * 140.0});
        scene->addChild(label, 1);
    }
    auto particles = ParticleSystem::createFire();
    particles->setTotalParticles(kParticles);
    // At 1000 a second, the 50 particles take 0.05 s to emit, so the system is full well before
    // the one-second warm-up ends.
    particles->setEmissionRate(1000);
    particles->setPosition(Point{view.width / 2.0, view.height / 2.0});
    scene->addChild(particles, 2);
    return scene;
}

void BM_EngineFrame(benchmark::State& state)
{
    FrameBench::run(state, buildBusyScene);
    state.counters["particles"] = static_cast<double>(kParticles);
}
BENCHMARK(BM_EngineFrame)
    ->ArgName("draw")
    ->Arg(FrameBench::UpdateAndDraw)
    ->Arg(FrameBench::UpdateOnly)
    ->Unit(benchmark::kMillisecond);

} // namespace
