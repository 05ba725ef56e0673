#pragma once
// The mapping policy of the GamePlayEquation rows in a schema migration.
// For the version-6 mapping it derives each stored equation's `isCorrect`
// from its answer and wanted answer; for any other version it leaves the
// rows as they are. Run by the model's version-6 migration step, inside
// that step's transaction.
#include <optional>
#include <string>

namespace quorvane {

class SqliteDatabase;

class GanePlayEquationUpdateIsCorrectPolicy {
public:
    // The mapping's "modelVersion" that asks for the derivation.
    static constexpr int kDerivingModelVersion = 6;

    explicit GanePlayEquationUpdateIsCorrectPolicy(std::optional<int> modelVersion) : modelVersion(modelVersion) {}

    // Migrates every stored equation row; false (with the reason) when the
    // database fails, which fails the migration step.
    bool createDestinationInstances(SqliteDatabase& database, std::string* error = nullptr) const;

    // Yes exactly when both texts are present and equal, byte for byte
    // ("12" is not "12.0").
    static bool isCorrect(const std::optional<std::string>& answer, const std::optional<std::string>& desiredAnswer);

private:
    std::optional<int> modelVersion;
};

} // namespace quorvane
