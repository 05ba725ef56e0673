#pragma once
// Gives one test a clean world of its own and takes it away again: fresh
// temporary documents, shared and temporary folders that FileLocations points
// at, the bundle root, a ManualClock as the current clock, an empty main
// queue, no notification observers and user defaults that load from the new
// documents folder. The destructor undoes all of it and deletes the folders.
// Most tests get it through the TestEnvironment fixture; use it directly in a
// fixture that needs another base class.
#include "platform/foundation/Clock.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace quorvane {

class ScopedTestEnvironment {
public:
    // An empty bundle root means defaultBundleRoot().
    explicit ScopedTestEnvironment(std::filesystem::path bundleRoot = {});
    ~ScopedTestEnvironment();
    ScopedTestEnvironment(const ScopedTestEnvironment&) = delete;
    ScopedTestEnvironment& operator=(const ScopedTestEnvironment&) = delete;

    // The folder holding the three below; deleted at the end.
    const std::filesystem::path& rootDirectory() const { return root; }
    std::filesystem::path documentsDirectory() const { return root / "documents"; }
    std::filesystem::path sharedDirectory() const { return root / "shared"; }
    std::filesystem::path temporaryDirectory() const { return root / "tmp"; }
    const std::filesystem::path& bundleRoot() const { return bundle; }

    // The installed clock, starting at 0.
    ManualClock& clock() { return *manualClock; }
    // Moves the clock forward by `seconds`, stopping at each delayed
    // main-queue job's due time to run it, so a job scheduled by a job is
    // timed from when it ran. Jobs due at the end run too.
    void advance(double seconds);
    // Runs the main-queue jobs due now.
    std::size_t runDueJobs();

    // The bundle used when none is given. Test executables built with
    // quorvane_tests() get the build's bundle set here automatically (see the
    // end of this header); others set it themselves.
    static void setDefaultBundleRoot(const std::filesystem::path& path);
    static std::filesystem::path defaultBundleRoot();

private:
    static void resetSharedState();

    std::filesystem::path root;
    std::filesystem::path bundle;
    std::shared_ptr<ManualClock> manualClock;
};

} // namespace quorvane

// Test executables get QUORVANE_TEST_BUNDLE from CMake. Registering it from an
// internal variable of each test file keeps this library free of the macro
// and every definition of the class above identical.
#ifdef QUORVANE_TEST_BUNDLE
namespace {
[[maybe_unused]] const bool quorvaneTestBundleRegistered =
    (quorvane::ScopedTestEnvironment::setDefaultBundleRoot(QUORVANE_TEST_BUNDLE), true);
} // namespace
#endif
