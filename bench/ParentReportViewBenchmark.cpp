// The Report tab of the parents' area over a long history: the view built
// headless for the learner of ReportBenchmark (100,000 answers among 20
// other learners) as the tab builds it on every enter: both report
// builders, the measured reference labels, the accordion, every group
// header with its rows, icons and percentages, and the scroll view.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "ReportHistoryStore.h"
#include "data/model/CoreDataStore.h"
#include "parents/FenwoAccordionView.h"
#include "parents/ReportParentView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayWindow.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "shell/media/FontUtil.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr int kReportedLearner = 1;
constexpr const char* kReportedLogin = "learner1";
constexpr int kTabZ = 3;
constexpr std::int64_t kTabTag = 98766;

void BM_ReportParentViewOfALongHistory(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    reportbench::ReportStore bench;
    // Whatever else reaches for the data folder finds an empty one of its own.
    const BenchFolder documents;
    FileLocations::setDocumentsDirectory(documents.path());
    // The game's store opens (empty) on first use by the analytics and takes
    // the default context; the history's context is given it back.
    CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
    CoreDataStore::defaultStore().getMainQueueContext();
    ManagedObjectContext::setDefaultContext(bench.context);
    auto clock = std::make_shared<ManualClock>();
    Clock::setCurrent(clock);
    // The art and fonts of a built bundle: $QUORVANE_BUNDLE, or the one beside the build.
    const char* given = std::getenv("QUORVANE_BUNDLE");
    FileLocations::setBundleRoot(given ? fs::path(given)
                                       : fs::canonical("/proc/self/exe").parent_path().parent_path() / "bundle");
    FontUtil::installFontTable();
    Director::resetSharedInstance();
    Director& director = Director::getSharedInstance();
    auto scene = SceneNode::create();
    director.runWithScene(scene);
    const Size win = director.getWinSize();
    std::size_t sections = 0;
    for (auto _ : state) {
        auto view =
            ReportParentView::create(kReportedLearner, kReportedLogin, Point{win.width / 2.0, win.height * 0.45},
                                     Size{win.width, win.height * 0.9}, false);
        scene->addChild(view, kTabZ, kTabTag);
        const auto accordion = view->getAccordion();
        sections = accordion ? accordion->getSectionViews().size() : 0;
        if (sections == 0) {
            state.SkipWithError("the report shows no section");
        }
        view->removeFromParentAndCleanup(true);
        MainQueue::getSharedInstance().clear();
    }
    state.counters["sections"] = static_cast<double>(sections);
    OverlayAnimation::resetForTesting();
    OverlayWindow::resetSharedInstanceForTesting();
    Director::resetSharedInstance();
    Clock::setCurrent(nullptr);
    CoreDataStore::resetDefaultStoreForTesting();
    ManagedObjectContext::setDefaultContext(bench.context);
}
BENCHMARK(BM_ReportParentViewOfALongHistory)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvane
