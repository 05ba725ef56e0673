#pragma once
// Steps a store from the model version kept in its file to the current one,
// one version at a time. Each step runs in its own transaction together with
// the new version number, so a failed step leaves the file at the last
// version that completed. The data layer supplies the steps.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane {

class SqliteDatabase;

class StoreMigrator {
public:
    struct Step {
        int fromVersion = 0;
        int toVersion = 0;
        std::function<bool(SqliteDatabase&, std::string* error)> apply;
    };
    // Called after each step with the share of steps done (0 to 1).
    using Progress = std::function<void(double)>;

    StoreMigrator(std::vector<Step> steps, int currentVersion);

    int currentVersion() const { return targetVersion; }
    // Whether a chain of steps leads from `version` to the current version.
    bool canMigrateFrom(int version) const;
    bool migrate(SqliteDatabase& database, const Progress& progress = {}, std::string* error = nullptr) const;
    bool migrateStoreAt(const std::filesystem::path& path, const Progress& progress = {},
                        std::string* error = nullptr) const;

private:
    std::vector<const Step*> chainFrom(int version) const;

    std::vector<Step> steps;
    int targetVersion;
};

} // namespace quorvane
