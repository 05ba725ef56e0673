#pragma once
// The base fixture of tests that touch files, time, the main queue,
// notifications or settings: each test runs inside a fresh
// ScopedTestEnvironment (its own folders, a ManualClock at 0, an empty main
// queue, no observers, fresh user defaults), removed again after the test.
//
//   class SessionTest : public TestEnvironment {};
//   TEST_F(SessionTest, KeepsTheLearner) { ...; advance(0.5); ... }
//
// A fixture overriding SetUp or TearDown calls the base's first and last.
#include "support/ScopedTestEnvironment.h"

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

namespace quorvane {

class TestEnvironment : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScopedTestEnvironment& environment() { return *scoped; }
    std::filesystem::path documentsDirectory() const { return scoped->documentsDirectory(); }
    std::filesystem::path sharedDirectory() const { return scoped->sharedDirectory(); }
    std::filesystem::path temporaryDirectory() const { return scoped->temporaryDirectory(); }
    ManualClock& clock() { return scoped->clock(); }
    // See ScopedTestEnvironment::advance.
    void advance(double seconds) { scoped->advance(seconds); }
    std::size_t runDueJobs() { return scoped->runDueJobs(); }

private:
    std::optional<ScopedTestEnvironment> scoped;
};

} // namespace quorvane
