// The backdrop blur behind the settings, pause and chooser panels, on a
// picture of the view's size.
#include <benchmark/benchmark.h>

#include "platform/engine/Image.h"
#include "shell/effects/ImageEffects.h"

namespace {

void BM_BackdropBlur(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    quorvane::Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, quorvane::Color{(x % 97) / 96.0, (y % 89) / 88.0, ((x ^ y) % 7) / 6.0, 1.0});
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvane::ImageEffects::applyQuorvaneBlurEffect(picture));
    }
}
BENCHMARK(BM_BackdropBlur)->Args({1024, 768})->Args({1366, 768})->Unit(benchmark::kMillisecond);

} // namespace
