#pragma once
// One prepared SQLite statement: values are always bound as parameters
// (sqlite3_bind_*), never spliced into the SQL text. Owned by whoever
// prepared it through SqliteDatabase; finalized on destruction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quorvane {

class SqliteStatement {
public:
    enum class StepResult { Row, Done, Error };

    SqliteStatement() = default;
    SqliteStatement(sqlite3* database, sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return statement != nullptr; }

    // Parameters are numbered from 1, as in SQLite.
    bool bindNull(int index);
    bool bindInteger(int index, std::int64_t value);
    bool bindReal(int index, double value);
    bool bindText(int index, std::string_view value);
    // Null, integer, real or text; an object value binds its row key.
    bool bindValue(int index, const StoreValue& value);

    StepResult step();
    // Steps to the end; true when the statement finished without error.
    bool execute();
    void reset();

    int columnCount() const;
    bool columnIsNull(int column) const;
    std::int64_t columnInteger(int column) const;
    double columnReal(int column) const;
    std::optional<std::string> columnText(int column) const;
    // The column as a StoreValue of SQLite's own storage class.
    StoreValue columnValue(int column) const;

    std::string errorMessage() const;

private:
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
};

} // namespace quorvane
