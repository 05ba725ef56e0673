#pragma once
// The learners a parent removed, recorded in the store itself by the save
// that deletes their rows: no kill can leave the deletion without its
// record. A store that lacks a learner its older copy holds lost it unless
// a record names it; a record naming a learner still in the store (the
// same login made again) counts for nothing.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace quorvane {

class ManagedObjectContext;
class SqliteDatabase;

class LearnerRemovals {
public:
    // The game's own table, beside the model's; made by the first removal.
    static constexpr const char* kTableName = "LearnerRemoval";

    // The record goes with the context's next save, the one that deletes
    // the learner's rows.
    static void recordWithNextSave(ManagedObjectContext& context, const std::string& login);
    // The logins recorded as removed after `sinceMilliseconds` (since the
    // epoch) that the store no longer holds.
    static std::set<std::string> of(SqliteDatabase& database, std::int64_t sinceMilliseconds);
};

} // namespace quorvane
