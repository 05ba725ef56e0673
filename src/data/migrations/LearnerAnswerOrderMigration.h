#pragma once
// The store's step to model version 7: the answers and the play skills name
// their play's learner (and the answers their skill type) in columns of
// their own, indexed with the row's entityId, so that the end of play reads
// one learner's newest rows of a skill type straight off an index instead of
// sorting that skill type's whole history or hoping that the store's newest
// rows are that learner's. Run by the model's migrator, inside the step's
// transaction.
#include <string>

namespace quorvane {

class ManagedObjectModel;
class SqliteDatabase;

class LearnerAnswerOrderMigration {
public:
    // The first model version with the learner's order.
    static constexpr int kModelVersion = 7;

    // Adds the columns, copies every stored row's learner and skill type from
    // its play skill and play, and makes the indexes `model` (the version-7
    // model) declares, as a new store would have them. False (with the
    // reason) when the database fails, which fails the step.
    static bool apply(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error = nullptr);
};

} // namespace quorvane
