#pragma once
// What a store holds of each learner: the learners by identity
// (LearnerIdentity: a learner made again under her login is someone else)
// and the answers of each, counted in one pass over the open database or a
// file read immutable. It says whether a store may go over an older copy of
// itself: never when it holds less of some learner (the learner gone, or
// fewer of her answers), since only a parent's removal takes a learner away.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/model/LearnerIdentity.h"

namespace quorvane {

class SqliteDatabase;

class LearnerTally {
public:
    // Answers by learner's identity; answers of no learner under kNoLearner.
    std::map<std::string, std::int64_t> answers;
    // The login of each learner, for the log.
    LearnerIdentity::Learners logins;
    static constexpr const char* kNoLearner = "";

    // What a store lacks of one learner of its copy.
    struct Missing {
        std::string login;
        std::int64_t answers = 0;
    };
    // By learner's identity.
    using MissingByLearner = std::map<std::string, Missing>;

    static std::optional<LearnerTally> of(SqliteDatabase& database, std::string* error = nullptr);
    static std::optional<LearnerTally> ofFile(const std::filesystem::path& file, std::string* error = nullptr);

    std::int64_t totalAnswers() const;
    // The learners `older` holds more of than this tally: missing here, or
    // with fewer answers (kNoLearner too, for answers of no learner).
    std::vector<std::string> lessThan(const LearnerTally& older) const;
    // The same, leaving out the learners a parent removed.
    std::vector<std::string> lostSince(const LearnerTally& older, const LearnerIdentity::Learners& removed) const;

    // What the open store lacks of `copy`, an older copy of it (a store file
    // of ours, read immutable): by learner, the answers of the copy the
    // store does not hold, by count and by what each answer is (its play's
    // start, the sum, the answer given and its time), so answers replaced
    // by others are missed too. A learner missing from the store counts
    // its answers, even none. The learners of `removed` are left out.
    // Empty when the store holds all of it; nullopt when it cannot be read.
    static std::optional<MissingByLearner> missingFrom(SqliteDatabase& store, const std::filesystem::path& copy,
                                                       const LearnerIdentity::Learners& removed,
                                                       std::string* error = nullptr);
};

} // namespace quorvane
