/*
 * Owns one prepared sqlite3_stmt together with the connection it came from. The move operations
 * hand the handle over and leave the source empty, so each handle is finalized once. Every binder
 * and reader first checks for an empty statement and then reports failure, or a zero or absent
 * value, without calling SQLite. A caller binds parameters, steps through rows with step (or runs
 * to the end with execute), reads columns, and calls reset to rewind and clear the bindings for
 * reuse.
 */
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include "platform/store/StoreValue.h"

namespace quorvane {

SqliteStatement::SqliteStatement(sqlite3* database, sqlite3_stmt* statement) : database(database), statement(statement)
{}

SqliteStatement::~SqliteStatement()
{
    if (statement) {
        sqlite3_finalize(statement);
    }
}

// Only `statement` is emptied: finalizing depends on it alone.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : database(other.database), statement(other.statement)
{
    other.statement = nullptr;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        // The statement held now is finalized before the other's is taken, so it is not leaked.
        if (statement) {
            sqlite3_finalize(statement);
        }
        database = other.database;
        statement = other.statement;
        other.statement = nullptr;
    }
    return *this;
}

bool SqliteStatement::bindNull(int index)
{
    return statement && sqlite3_bind_null(statement, index) == SQLITE_OK;
}

bool SqliteStatement::bindInteger(int index, std::int64_t value)
{
    return statement && sqlite3_bind_int64(statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::bindReal(int index, double value)
{
    return statement && sqlite3_bind_double(statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::bindText(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call; the
    // 64-bit length takes any size.
    return statement
        && sqlite3_bind_text64(statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
        == SQLITE_OK;
}

bool SqliteStatement::bindValue(int index, const StoreValue& value)
{
    switch (value.kind()) {
    case StoreValue::Kind::Null:
        return bindNull(index);
    case StoreValue::Kind::Integer:
    case StoreValue::Kind::Object:
        return bindInteger(index, value.integerValue());
    case StoreValue::Kind::Real:
        return bindReal(index, value.doubleValue());
    case StoreValue::Kind::Text:
        return bindText(index, value.stringValue());
    }
    // Reached only for a kind the switch does not name.
    return false;
}

SqliteStatement::StepResult SqliteStatement::step()
{
    if (!statement) {
        return StepResult::Error;
    }
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        return StepResult::Row;
    }
    if (result == SQLITE_DONE) {
        return StepResult::Done;
    }
    // Any other code, such as busy or a constraint failure, is Error; errorMessage gives its text.
    return StepResult::Error;
}

bool SqliteStatement::execute()
{
    // Rows are stepped past and discarded.
    for (;;) {
        const StepResult result = step();
        if (result == StepResult::Done) {
            return true;
        }
        if (result == StepResult::Error) {
            return false;
        }
    }
}

void SqliteStatement::reset()
{
    if (statement) {
        sqlite3_reset(statement);
        // Clearing sets every parameter to NULL, so a reused statement carries no value from its
        // last use.
        sqlite3_clear_bindings(statement);
    }
}

int SqliteStatement::columnCount() const
{
    return statement ? sqlite3_column_count(statement) : 0;
}

bool SqliteStatement::columnIsNull(int column) const
{
    return !statement || sqlite3_column_type(statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::columnInteger(int column) const
{
    return statement ? sqlite3_column_int64(statement, column) : 0;
}

double SqliteStatement::columnReal(int column) const
{
    return statement ? sqlite3_column_double(statement, column) : 0.0;
}

std::optional<std::string> SqliteStatement::columnText(int column) const
{
    if (columnIsNull(column)) {
        return std::nullopt;
    }
    // The text is fetched before its length, so the byte count is of that text; with the length,
    // embedded NUL bytes are kept.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    if (!text) {
        return std::string();
    }
    return std::string(text, static_cast<std::size_t>(size));
}

StoreValue SqliteStatement::columnValue(int column) const
{
    if (!statement) {
        return {};
    }
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return StoreValue(static_cast<long long>(columnInteger(column)));
    case SQLITE_FLOAT:
        return StoreValue(columnReal(column));
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // A blob comes back as its bytes in a string; columnText cannot be empty here, because the
        // type is not NULL.
        return StoreValue(*columnText(column));
    default:
        return {};
    }
}

std::string SqliteStatement::errorMessage() const
{
    // A default-constructed statement has no connection to ask.
    return database ? sqlite3_errmsg(database) : "no database";
}

} // namespace quorvane
