/*
 * Gives one test an isolated world: a fresh mkdtemp folder with documents, shared and tmp
 * subfolders handed to FileLocations, a bundle root, and a ManualClock installed as the current
 * clock. The constructor and the destructor both clear the main queue, notification observers,
 * user defaults and disk-space state, so nothing crosses between tests. advance drives the clock
 * and the main queue together, stopping at each job's due time. The default bundle root sits in a
 * mutex-guarded function-local static, so test files can set it during static initialisation.
 */
#include "support/ScopedTestEnvironment.h"

#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {

namespace fs = std::filesystem;

namespace {
// A queue that still has jobs due after this many rounds at one instant is
// feeding itself; the test fails instead of hanging.
constexpr int kMaxRoundsPerInstant = 10000;

struct DefaultBundle {
    std::mutex mutex;
    fs::path path;
};

DefaultBundle& defaultBundle()
{
    static DefaultBundle instance;
    return instance;
}

// mkdtemp fills in the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
// pattern.
fs::path makeTemporaryRoot()
{
    std::string pattern = (fs::temp_directory_path() / "quorvane-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        throw std::runtime_error("cannot create a temporary folder for the test");
    }
    return fs::path(buffer.data());
}
} // namespace

ScopedTestEnvironment::ScopedTestEnvironment(fs::path bundleRoot)
    : root(makeTemporaryRoot()), bundle(bundleRoot.empty() ? defaultBundleRoot() : std::move(bundleRoot)),
      manualClock(std::make_shared<ManualClock>(0.0))
{
    resetSharedState();
    fs::create_directories(documentsDirectory());
    fs::create_directories(sharedDirectory());
    fs::create_directories(temporaryDirectory());
    FileLocations::setDocumentsDirectory(documentsDirectory());
    FileLocations::setSharedDirectory(sharedDirectory());
    FileLocations::setTemporaryDirectory(temporaryDirectory());
    // With no bundle given and no default set, FileLocations keeps its own bundle root.
    if (!bundle.empty()) {
        FileLocations::setBundleRoot(bundle);
    }
    Clock::setCurrent(manualClock);
}

ScopedTestEnvironment::~ScopedTestEnvironment()
{
    resetSharedState();
    Clock::setCurrent(nullptr);
    FileLocations::resetForTesting();
    // An error_code keeps a failed delete from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(root, error);
}

void ScopedTestEnvironment::advance(double seconds)
{
    MainQueue& queue = MainQueue::getSharedInstance();
    // A negative step counts as zero, so the clock never goes back.
    const double target = manualClock->now() + std::max(0.0, seconds);
    int roundsAtThisInstant = 0;
    double due = 0.0;
    while (queue.nextDueTime(due) && due <= target) {
        // Example: clock at 0, advance(5), jobs due at 1 and 3: the clock is set to 1 and that job
        // runs, then 3, then the clock ends at 5. Jobs due at the current instant run without
        // moving the clock.
        if (due > manualClock->now()) {
            manualClock->set(due);
            roundsAtThisInstant = 0;
        }
        // The count restarts only when time moves.
        if (++roundsAtThisInstant > kMaxRoundsPerInstant) {
            ADD_FAILURE() << "the main queue keeps queueing jobs due at once";
            break;
        }
        queue.runDueJobs();
    }
    manualClock->set(target);
}

std::size_t ScopedTestEnvironment::runDueJobs()
{
    return MainQueue::getSharedInstance().runDueJobs();
}

void ScopedTestEnvironment::setDefaultBundleRoot(const fs::path& path)
{
    DefaultBundle& d = defaultBundle();
    std::lock_guard lock(d.mutex);
    d.path = path;
}

fs::path ScopedTestEnvironment::defaultBundleRoot()
{
    DefaultBundle& d = defaultBundle();
    std::lock_guard lock(d.mutex);
    return d.path;
}

void ScopedTestEnvironment::resetSharedState()
{
    // The queue first: a pending job may post notifications or touch settings.
    MainQueue::getSharedInstance().clear();
    NotificationCenter::defaultCenter().removeAllObservers();
    UserDefaults::resetStandardForTesting();
    DiskSpace::resetForTesting();
}

} // namespace quorvane
