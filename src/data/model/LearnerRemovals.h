#pragma once
// The learners a parent removed, recorded in the store itself by the save
// that deletes their rows: no kill can leave the deletion without its
// record. Whether a removal came after a copy of the store is whether the
// copy holds its record (the same login and moment), never a clock or a
// file time. A record naming a learner still in the store (the same login
// made again) counts for nothing; a store that holds a learner whose
// removal its copy records, without that record, is from before the
// removal.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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
    // Records the removal of learners the store no longer holds, in one
    // transaction (an earlier game's list of them); false on failure.
    static bool record(SqliteDatabase& store, const std::set<std::string>& logins, std::string* error = nullptr);

    // The learners the store records as removed, no longer holds, and whose
    // record `copy` (a store file, read immutable) lacks: removed since the
    // copy was written. nullopt when a file cannot be read.
    static std::optional<std::set<std::string>> since(SqliteDatabase& store, const std::filesystem::path& copy,
                                                      std::string* error = nullptr);
    // The learners whose removal `copy` records (it no longer holds them)
    // while the store holds them without that record: the store is older
    // than the removal. nullopt when a file cannot be read.
    static std::optional<std::set<std::string>> undoneIn(SqliteDatabase& store, const std::filesystem::path& copy,
                                                         std::string* error = nullptr);
};

} // namespace quorvane
