#pragma once
// Creates and checks the SQLite schema of a ManagedObjectModel: one table
// per entity family, a link table per many-to-many relationship, indexes on
// every entityId and to-one key (entityId is indexed, not unique: stored
// data may hold duplicates) plus those the model asks for, and the model
// version in the file's user_version.
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane {

class ManagedObjectModel;
class SqliteDatabase;

class StoreSchema {
public:
    // The statements that create the schema, in order.
    static std::vector<std::string> createStatements(const ManagedObjectModel& model);
    // Creates the schema and sets the model version, in one transaction.
    static bool create(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error = nullptr);
    // A new store file holding the empty schema; fails when a file is there.
    static bool createEmptyStore(const std::filesystem::path& path, const ManagedObjectModel& model,
                                 std::string* error = nullptr);
    // Whether the database holds every table and column the model needs.
    static bool isCompatible(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error = nullptr);
    // True when the database holds no table at all (a file just created).
    static bool isBlank(SqliteDatabase& database);
};

} // namespace quorvane
