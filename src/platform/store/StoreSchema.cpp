#include "platform/store/StoreSchema.h"

#include <set>

#include "platform/store/ErrorOut.h"
#include "platform/store/ManagedObjectModel.h"
#include "platform/store/QueryCompiler.h"
#include "platform/store/SqliteDatabase.h"

namespace quorvane {

namespace {
std::string indexStatement(const std::string& table, const std::vector<std::string>& columns)
{
    // The index name joins the table and its columns with underscores, so table Unit with columns
    // ownerId and kind gives "Unit_ownerId_kind". Because of IF NOT EXISTS, a name that is already
    // present is skipped, not replaced.
    std::string name = table;
    std::string list;
    for (const std::string& column : columns) {
        name += "_" + column;
        list += (list.empty() ? "" : ", ") + QueryCompiler::quote(column);
    }
    return "CREATE INDEX IF NOT EXISTS " + QueryCompiler::quote(name) + " ON " + QueryCompiler::quote(table) + " ("
        + list + ")";
}

} // namespace

std::vector<std::string> StoreSchema::createStatements(const ManagedObjectModel& model)
{
    std::vector<std::string> statements;
    for (const EntityDescription* root : model.rootEntities()) {
        const auto columns = model.tableColumns(*root);
        // An INTEGER PRIMARY KEY column aliases SQLite's rowid.
        std::string sql = "CREATE TABLE " + QueryCompiler::quote(root->name()) + " ("
            + QueryCompiler::quote(ManagedObjectModel::kKeyColumn) + " INTEGER PRIMARY KEY";
        for (const auto& column : columns) {
            sql += ", " + QueryCompiler::quote(column.name) + " " + column.sqlType;
        }
        statements.push_back(sql + ")");

        // Declared indexes first; a single-column index is left out when a
        // declared one already starts with that column.
        std::set<std::string> leading;
        // Declared indexes of the root and of every descendant land on the root's table. Two equal
        // column lists make the same name, so the second statement does nothing.
        std::vector<std::vector<std::string>> indexes;
        for (const EntityDescription* member : root->selfAndDescendants()) {
            for (const auto& index : member->indexes()) {
                indexes.push_back(index);
                leading.insert(index.front());
            }
        }
        std::set<std::string> columnNames;
        for (const auto& column : columns) {
            columnNames.insert(column.name);
        }
        // entityId gets an index only when the table has that column and no declared index already
        // starts with it.
        if (columnNames.count("entityId") && !leading.count("entityId")) {
            indexes.push_back({"entityId"});
        }
        for (const EntityDescription* member : root->selfAndDescendants()) {
            for (const auto* relationship : member->toOneRelationships()) {
                // insert(...).second is true only for a name not yet leading an index. As a
                // result, each to-one relationship is indexed once per family, and not at all when
                // a declared index starts with it.
                if (leading.insert(relationship->name).second) {
                    indexes.push_back({relationship->name});
                }
            }
        }
        for (const auto& index : indexes) {
            statements.push_back(indexStatement(root->name(), index));
        }
    }
    // The composite primary key serves lookups by the left column. The extra index on the right
    // column serves the other direction.
    for (const auto& join : model.joinTables()) {
        statements.push_back("CREATE TABLE " + QueryCompiler::quote(join.name) + " ("
                             + QueryCompiler::quote(join.leftColumn) + " INTEGER NOT NULL, "
                             + QueryCompiler::quote(join.rightColumn) + " INTEGER NOT NULL, PRIMARY KEY ("
                             + QueryCompiler::quote(join.leftColumn) + ", " + QueryCompiler::quote(join.rightColumn)
                             + ")) WITHOUT ROWID");
        statements.push_back(indexStatement(join.name, {join.rightColumn}));
    }
    return statements;
}

bool StoreSchema::create(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error)
{
    if (!database.execute("BEGIN IMMEDIATE", error)) {
        return false;
    }
    for (const std::string& statement : createStatements(model)) {
        if (!database.execute(statement, error)) {
            database.execute("ROLLBACK");
            return false;
        }
    }
    // The version is written inside the same transaction, so a store never has the schema without
    // its version.
    if (!database.setUserVersion(model.version(), error) || !database.execute("COMMIT", error)) {
        database.execute("ROLLBACK");
        return false;
    }
    return true;
}

bool StoreSchema::createEmptyStore(const std::filesystem::path& path, const ManagedObjectModel& model,
                                   std::string* error)
{
    std::error_code exists;
    // If the existence check itself fails, this reads as no file and the open goes ahead.
    if (std::filesystem::exists(path, exists)) {
        setError(error, "a file is already at " + path.string());
        return false;
    }
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWriteCreate, error);
    if (!database) {
        return false;
    }
    return create(*database, model, error);
}

bool StoreSchema::isCompatible(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error)
{
    auto columnsOf = [&database](const std::string& table) {
        std::set<std::string> names;
        SqliteStatement statement = database.prepare("SELECT name FROM pragma_table_info(?)");
        statement.bindText(1, table);
        while (statement.step() == SqliteStatement::StepResult::Row) {
            names.insert(statement.columnText(0).value_or(""));
        }
        return names;
    };
    for (const EntityDescription* root : model.rootEntities()) {
        const auto present = columnsOf(root->name());
        if (present.empty()) {
            setError(error, "the store has no table " + root->name());
            return false;
        }
        if (!present.count(ManagedObjectModel::kKeyColumn)) {
            setError(error, "the table " + root->name() + " has no row key");
            return false;
        }
        // Only names are checked: column types are not compared, and extra columns are allowed.
        for (const auto& column : model.tableColumns(*root)) {
            if (!present.count(column.name)) {
                setError(error, "the table " + root->name() + " has no column " + column.name);
                return false;
            }
        }
    }
    for (const auto& join : model.joinTables()) {
        const auto present = columnsOf(join.name);
        // A missing link table yields an empty set, so it fails here too.
        if (!present.count(join.leftColumn) || !present.count(join.rightColumn)) {
            setError(error, "the store has no link table " + join.name);
            return false;
        }
    }
    return true;
}

bool StoreSchema::isBlank(SqliteDatabase& database)
{
    SqliteStatement statement = database.prepare("SELECT count(*) FROM sqlite_schema");
    // sqlite_schema also lists indexes, views and triggers. If the step fails, the result is
    // false, never true.
    return statement.step() == SqliteStatement::StepResult::Row && statement.columnInteger(0) == 0;
}

} // namespace quorvane
