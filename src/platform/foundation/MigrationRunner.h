#pragma once
// Runs one-time data steps, each declared under the app version that brought
// it, at most once per installation and in ascending version order. Its
// memory is two user-defaults values: the release under which it first ran
// (so a fresh installation never runs a step) and the last step recorded.
// Made afresh by its owner on each launch; main thread only.
#include <functional>
#include <optional>
#include <string>

namespace quorvane {

class UserDefaults;

class MigrationRunner {
public:
    static constexpr const char* kInitialVersionKey = "MigrationInitialVersion";
    static constexpr const char* kLastVersionKey = "MigrationLastVersion";

    using Work = std::function<void()>;
    // Queues a job to run later on the main thread.
    using Scheduler = std::function<void(std::function<void()>)>;

    // Stores `currentVersion` (the app's release, "10.3") as the initial
    // version when none is stored yet.
    explicit MigrationRunner(std::string currentVersion);
    MigrationRunner(std::string currentVersion, UserDefaults& defaults);

    // Declares a step. A step whose version is not of the form "2.53" or
    // "2.53.1-2", is newer than the current release (suffix dropped) or is
    // not above the step declared before is a programming error: throws
    // std::logic_error. A due step runs now and is then recorded.
    void migrateToVersion(const std::string& version, const Work& work);
    // The same, but a due step's work is handed to `schedule`; the step is
    // recorded only after its work has run, so a process that ends in
    // between runs it again on its next launch. A job that finds its step
    // already recorded (scheduled twice) does nothing.
    void migrateToVersion(const std::string& version, Work work, const Scheduler& schedule);

    // Newer than the initial version and than the last step recorded.
    bool isDue(const std::string& version) const;
    // From now on the installation counts as a fresh one of the current
    // release: no declared step is due (a store replaced by the seed).
    void treatAsFreshInstallation();

    const std::string& currentVersion() const { return current; }
    std::optional<std::string> initialVersion() const;
    std::optional<std::string> lastVersion() const;

    // Compares versions as texts whose digit runs compare as numbers:
    // "2.9" < "2.10", "2.53.1" < "2.53.1-1" < "2.53.1-2" < "2.53.11".
    // Negative, zero or positive.
    static int compareVersions(const std::string& left, const std::string& right);
    // Two or more groups of one or two digits joined by points, optionally a
    // dash and one or two digits.
    static bool isValidStepVersion(const std::string& version);
    // The release a step belongs to: the version without its dash suffix.
    static std::string releaseOf(const std::string& version);

private:
    void checkDeclaration(const std::string& version);
    static bool isDueIn(const UserDefaults& defaults, const std::string& version);
    // Stores the version as the last one run, unless a newer one is stored.
    static void record(UserDefaults& defaults, const std::string& version);

    std::string current;
    UserDefaults* defaults;
    std::optional<std::string> lastDeclared;
};

} // namespace quorvane
