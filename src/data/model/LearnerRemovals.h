#pragma once
// The learners a parent removed, recorded in the store itself by the save
// that deletes their rows: no kill can leave the deletion without its
// record. A record names the learner removed by her identity
// (LearnerIdentity), so a learner made later under the same login, in any
// letters, is someone else, and two removals of one login are two whatever
// the clock says. Whether a removal came after a copy of the store is
// whether the copy holds its record (the same learner and moment), never a
// clock or a file time. A store that holds a learner whose removal its copy
// records, without that record, is from before the removal. A record also
// says whether the shared learner list has been told: a removal is whole
// only once the list says it too.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "data/model/LearnerIdentity.h"

namespace quorvane {

class ManagedObjectContext;
class SqliteDatabase;

class LearnerRemovals {
public:
    // The game's own table, beside the model's; made by the first removal.
    static constexpr const char* kTableName = "LearnerRemoval";
    using Learners = LearnerIdentity::Learners;

    // Brings an earlier game's table (one record per login) to one record
    // per learner, in one transaction; its records name their learners by
    // login, as that game knew them. True when there is nothing to do.
    static bool upgrade(SqliteDatabase& store, std::string* error = nullptr);

    // The removal of the saved learner of that row and login; the record
    // goes with the context's next save, the one that deletes the learner's
    // rows. `listed`: the shared learner list says the removal already.
    static void recordWithNextSave(ManagedObjectContext& context, std::int64_t row, const std::string& login,
                                   bool listed);
    // Records the removal of learners the store no longer holds, by login,
    // in one transaction (an earlier game's list of them); false on failure.
    static bool record(SqliteDatabase& store, const std::set<std::string>& logins, std::string* error = nullptr);

    // The learners the store records as removed, no longer holds, and whose
    // record `copy` (a store file, read immutable) lacks: removed since the
    // copy was written. nullopt when a file cannot be read.
    static std::optional<Learners> since(SqliteDatabase& store, const std::filesystem::path& copy,
                                         std::string* error = nullptr);
    // The learners whose removal `copy` records (it no longer holds them)
    // while the store holds them without that record: the store is older
    // than the removal. nullopt when a file cannot be read.
    static std::optional<Learners> undoneIn(SqliteDatabase& store, const std::filesystem::path& copy,
                                            std::string* error = nullptr);

    // The logins of removals the shared list may not say yet (a kill came
    // between the store's save and the list's write); nullopt when the
    // store cannot be read.
    static std::optional<std::set<std::string>> unlisted(SqliteDatabase& store, std::string* error = nullptr);
    // The removals of these logins are said by the shared list now.
    static bool markListed(SqliteDatabase& store, const std::set<std::string>& logins, std::string* error = nullptr);
};

} // namespace quorvane
