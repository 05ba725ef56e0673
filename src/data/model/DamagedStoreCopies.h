#pragma once
// The copies of damaged stores the game keeps in its data folder (the store
// set aside under its damaged name, with its log and shared-memory file),
// and which of them go when there are too many. A copy is worth what it
// holds of the learners, found as far as it can be read
// (DamagedStoreReader): the learners (by login) and their rows (learners
// plus answers). A copy holding none (a seed, random bytes, a file that
// never opened as a store of ours) is worth nothing, however large.
//
// Which copy is newer is told by the number its name carries
// (SetAsideOrder), never by a date. The newest kNewestKept copies stay, and
// an older copy too when it alone holds some learner, or when it holds more
// learner rows than one of the newest. Beyond kMostKept copies, those worth least go (holding nothing
// first, then the fewest rows, the older first), but never a copy that
// alone holds some learner: only a parent removes the last copy of a
// learner, so the folder holds more than kMostKept copies only while each
// of them is the last of a learner. A copy of a newer game's model version
// is that game's: it is left alone and not counted. A file that is not a
// store of ours (another program's, by its schema) holds no learner,
// whatever its rows say.
//
// Each copy is judged once: its worth is recorded beside it in
// ".<copy name>.worth" with the copy's size, time of change and inode and
// its log's, and read back while they match; a copy that changed is judged
// again. A record goes with its copy. A record only spares reading a copy
// that stays: before a copy goes it is read again, and so is a copy left
// holding one of its learners, and the rule is applied again on what they
// hold when a record was wrong.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/store/DamagedStoreReader.h"

namespace quorvane {

class DamagedStoreCopies {
public:
    static constexpr std::size_t kNewestKept = 3;
    static constexpr std::size_t kMostKept = 5;
    static constexpr const char* kWorthRecordSuffix = ".worth";
    // A record of more is not kept (the copy is judged again next time):
    // 12,000 logins of 64 bytes, written as hex, fit twice over.
    static constexpr std::uintmax_t kMaxRecordBytes = 4 * 1024 * 1024;

    struct Worth {
        // Logins, lower-cased.
        std::set<std::string> learners;
        std::int64_t rows = 0;
        // The model version of a newer game's store; 0 for ours.
        int newerVersion = 0;
        // Why the file is not a store of ours; empty when it is, or may be.
        std::string foreign;
        bool operator==(const Worth&) const = default;
    };
    // What helps read a copy SQLite cannot read whole: where the learners'
    // and the answers' rows start and how they look, as stores of ours that
    // do read say (another copy of the same store keeps its page numbers),
    // and the learners' names and logins the game keeps besides the store
    // (this app's copy of the shared learner list, the shared list itself,
    // the learner last logged in).
    struct Clues {
        std::vector<DamagedStoreReader::Layout> learnerLayouts;
        std::vector<DamagedStoreReader::Layout> answerLayouts;
        std::set<std::string> names;
    };
    static Clues cluesFrom(const std::vector<std::filesystem::path>& stores);
    // What the copy at `path` (and its log beside it) holds.
    static Worth worthOf(const std::filesystem::path& path, const Clues& clues);
    // Keeps the copies of the folder whose names start with `prefix` by the
    // rule above, read with the clues of `stores` and of the copies
    // themselves; the names of those removed.
    static std::vector<std::string> prune(const std::filesystem::path& folder, const std::string& prefix,
                                          const std::vector<std::filesystem::path>& stores);
};

} // namespace quorvane
