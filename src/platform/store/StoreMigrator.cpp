/*
 * Moves an open database forward through a list of migration steps. chainFrom builds a path of
 * steps from a version to targetVersion. migrate reads the file's user version, finds that chain
 * and commits each step in its own transaction. migrateStoreAt only opens the file read-write and
 * hands it to migrate.
 */
#include "platform/store/StoreMigrator.h"

#include "platform/store/SqliteDatabase.h"

namespace quorvane {

StoreMigrator::StoreMigrator(std::vector<Step> steps, int currentVersion)
    : steps(std::move(steps)), targetVersion(currentVersion)
{}

std::vector<const StoreMigrator::Step*> StoreMigrator::chainFrom(int version) const
{
    std::vector<const Step*> chain;
    // Each chosen step raises the version and never passes the target, so the loop ends. With
    // steps 1→2 and 2→4 and target 4, starting at 1 gives [1→2, 2→4].
    while (version != targetVersion) {
        const Step* next = nullptr;
        for (const Step& step : steps) {
            // Only the first matching step in list order is taken. If it leads to a version with
            // no step onward, the chain is empty, even when another step would have reached the
            // target.
            if (step.fromVersion == version && step.toVersion > version && step.toVersion <= targetVersion) {
                next = &step;
                break;
            }
        }
        if (!next) {
            return {};
        }
        chain.push_back(next);
        version = next->toVersion;
    }
    return chain;
}

bool StoreMigrator::canMigrateFrom(int version) const
{
    // chainFrom is also empty at the target itself, so that case is tested first.
    return version == targetVersion || !chainFrom(version).empty();
}

bool StoreMigrator::migrate(SqliteDatabase& database, const Progress& progress, std::string* error) const
{
    const auto version = database.userVersion(error);
    if (!version) {
        return false;
    }
    if (*version == targetVersion) {
        return true;
    }
    const auto chain = chainFrom(*version);
    if (chain.empty()) {
        if (error) {
            *error = "no migration leads from model version " + std::to_string(*version) + " to "
                + std::to_string(targetVersion);
        }
        return false;
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const Step& step = *chain[i];
        if (!database.execute("BEGIN IMMEDIATE", error)) {
            return false;
        }
        // A step without apply counts as a failure. The new user version and COMMIT share the
        // step's transaction, so a failed step leaves the version of the last completed step.
        const bool applied = step.apply && step.apply(database, error) && database.setUserVersion(step.toVersion, error)
            && database.execute("COMMIT", error);
        if (!applied) {
            // No error pointer here, so the message of the first failure is kept.
            database.execute("ROLLBACK");
            return false;
        }
        if (progress) {
            // With four steps this reports 0.25, 0.5, 0.75 and 1, each after its commit.
            progress(static_cast<double>(i + 1) / static_cast<double>(chain.size()));
        }
    }
    return true;
}

bool StoreMigrator::migrateStoreAt(const std::filesystem::path& path, const Progress& progress,
                                   std::string* error) const
{
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite, error);
    return database && migrate(*database, progress, error);
}

} // namespace quorvane
