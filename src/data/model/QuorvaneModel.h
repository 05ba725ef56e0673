#pragma once
// The game's object model, by version: every entity class with its
// attributes and relationships, the schema migrations from older versions
// to the current one, and a builder of empty stores (used by tests and by
// the seed-store tool). Models are built once and kept for the process.
#include <filesystem>
#include <memory>
#include <string>

namespace quorvane {

class ManagedObjectModel;
class StoreMigrator;

class QuorvaneModel {
public:
    // The model version this build reads and writes.
    static constexpr int kCurrentVersion = 8;
    // The oldest version a store can be migrated from.
    static constexpr int kOldestMigratableVersion = 5;

    // The model of a version from the oldest migratable one to the current;
    // null for any other.
    static std::shared_ptr<const ManagedObjectModel> model(int version = kCurrentVersion);
    static const StoreMigrator& migrator();
    // A new store file with the empty schema of the version; fails when a
    // file is already there.
    static bool createEmptyStore(const std::filesystem::path& path, std::string* error = nullptr,
                                 int version = kCurrentVersion);
};

} // namespace quorvane
