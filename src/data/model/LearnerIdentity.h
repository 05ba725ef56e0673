#pragma once
// Who a learner is, apart from the letters of her name: sixteen random bytes
// the store gives her row when it is made, in the game's own table beside
// the model's, by triggers in the store file itself, so every way a learner
// is made (the chooser, the shared list, an earlier game run on the same
// file) gives one and every deletion takes it away in the same transaction.
// Copies, restores and migrations keep the table. A learner made before the
// table (or in a file without it) is known by her login, as she always was:
// her identity is "login:" and the login, which a copy of that time gives
// her too. Wherever two files or a removal are matched learner for learner,
// this is the key.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quorvane {

class SqliteDatabase;

class LearnerIdentity {
public:
    static constexpr const char* kTableName = "LearnerIdentity";
    static constexpr const char* kByLoginPrefix = "login:";
    // Learners named by identity, with the login each had, for the log.
    using Learners = std::map<std::string, std::string>;

    // Gives the store the table and its triggers, in one transaction; writes
    // nothing when they are there. False (with the reason) on failure.
    static bool install(SqliteDatabase& store, std::string* error = nullptr);
    // Whether `schema` of the connection holds the table; nullopt when it
    // cannot be read.
    static std::optional<bool> isIn(SqliteDatabase& database, const std::string& schema, std::string* error = nullptr);
    // SQL naming the identity of the row `alias` of `schema`.Student, to be
    // placed in a query that joins it as `from(schema, alias)` does.
    static std::string of(const std::string& alias);
    // " <schema>.Student <alias>" with the identity's table joined (or not,
    // when the schema lacks it), for a FROM clause.
    static std::string from(const std::string& schema, const std::string& alias, bool schemaHasTable);
    // The join alone, for a query that joins `alias` itself.
    static std::string joinedTo(const std::string& schema, const std::string& alias, bool schemaHasTable);
    // The identity of the saved learner of that row and login: the one the
    // store gave her, else her login's.
    static std::string ofRow(SqliteDatabase& store, std::int64_t row, const std::string& login);
    static std::string byLogin(const std::string& login) { return kByLoginPrefix + login; }
};

} // namespace quorvane
