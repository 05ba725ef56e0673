/*
 * Decides which one-time migration steps run by comparing each declared step's version with two
 * stored values: the version first seen on this installation and the last step recorded.
 * migrateToVersion checks the step's form and order in checkDeclaration, asks isDueIn whether it
 * is due, and runs the work either at once or through a scheduler; record then stores the step as
 * the last one. The constructor stores the initial version only when none exists, so steps at or
 * below that version are never due. Declaration order is checked per runner through lastDeclared,
 * so one runner must receive its steps in ascending order.
 */
#include "platform/foundation/MigrationRunner.h"

#include <cctype>
#include <regex>
#include <stdexcept>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/foundation/UserDefaults.h"

namespace quorvane {

namespace {
// The cast to unsigned char is needed because std::isdigit is undefined for negative char values,
// which bytes above 0x7F produce where char is signed.
bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The digit run starting at `position`, without leading zeros; moves
// `position` past it.
std::string digitRun(const std::string& text, std::size_t& position)
{
    const std::size_t start = position;
    while (position < text.size() && isDigit(text[position])) {
        ++position;
    }
    // Leading zeros are cut so that runs compare by length and then by text: "0042" gives "42",
    // and an all-zero run such as "00" gives an empty run, so "1.0" and "1.00" compare equal.
    std::string run = text.substr(start, position - start);
    const std::size_t significant = run.find_first_not_of('0');
    return significant == std::string::npos ? std::string() : run.substr(significant);
}
} // namespace

MigrationRunner::MigrationRunner(std::string currentVersion)
    : MigrationRunner(std::move(currentVersion), UserDefaults::standardUserDefaults())
{}

MigrationRunner::MigrationRunner(std::string currentVersion, UserDefaults& userDefaults)
    : current(std::move(currentVersion)), defaults(&userDefaults)
{
    // Later launches find the stored value and keep it, so the initial version stays the first
    // release this installation ran.
    if (!defaults->stringForKey(kInitialVersionKey)) {
        defaults->setString(kInitialVersionKey, current);
        defaults->synchronize();
    }
}

void MigrationRunner::migrateToVersion(const std::string& version, const Work& work)
{
    checkDeclaration(version);
    if (!isDue(version)) {
        return;
    }
    work();
    record(*defaults, version);
}

void MigrationRunner::migrateToVersion(const std::string& version, Work work, const Scheduler& schedule)
{
    checkDeclaration(version);
    if (!isDue(version)) {
        return;
    }
    // The job copies the store pointer rather than `this`, so it does not depend on the runner
    // still existing when the scheduler runs it.
    UserDefaults* store = defaults;
    schedule([store, version, work = std::move(work)] {
        // The check is made again when the job runs, because the same step may have been scheduled
        // twice and recorded by the first job in the meantime.
        if (!isDueIn(*store, version)) {
            return;
        }
        work();
        record(*store, version);
    });
}

bool MigrationRunner::isDue(const std::string& version) const
{
    return isDueIn(*defaults, version);
}

void MigrationRunner::treatAsFreshInstallation()
{
    defaults->setString(kInitialVersionKey, current);
    defaults->synchronize();
}

std::optional<std::string> MigrationRunner::initialVersion() const
{
    return defaults->stringForKey(kInitialVersionKey);
}

std::optional<std::string> MigrationRunner::lastVersion() const
{
    return defaults->stringForKey(kLastVersionKey);
}

int MigrationRunner::compareVersions(const std::string& left, const std::string& right)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        // Two digit runs are compared as numbers. For example, "2.9" against "2.10": the runs "2"
        // are equal, the '.' bytes are equal, and then "9" is shorter than "10", so the result is
        // -1.
        if (isDigit(left[i]) && isDigit(right[j])) {
            const std::string a = digitRun(left, i);
            const std::string b = digitRun(right, j);
            // Without leading zeros, the longer run is the larger number.
            if (a.size() != b.size()) {
                return a.size() < b.size() ? -1 : 1;
            }
            // Runs of equal length and no leading zeros compare as text in the same order as their
            // numeric values.
            if (const int order = a.compare(b); order != 0) {
                return order < 0 ? -1 : 1;
            }
            continue;
        }
        // A digit meeting a non-digit, or two different non-digits, is ordered by byte value; for
        // example, '-' (0x2D) sorts before '.' (0x2E).
        if (left[i] != right[j]) {
            return static_cast<unsigned char>(left[i]) < static_cast<unsigned char>(right[j]) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // A version that goes on after the other is the later one ("2.53.1-1"
    // after release "2.53.1").
    if (i < left.size()) {
        return 1;
    }
    if (j < right.size()) {
        return -1;
    }
    return 0;
}

bool MigrationRunner::isValidStepVersion(const std::string& version)
{
    // The pattern is compiled once, and regex_match requires the whole version to match it.
    static const std::regex form(R"(\d{1,2}(\.\d{1,2})+(-\d{1,2})?)");
    return std::regex_match(version, form);
}

std::string MigrationRunner::releaseOf(const std::string& version)
{
    // With no dash, find returns npos and substr keeps the whole string.
    return version.substr(0, version.find('-'));
}

void MigrationRunner::checkDeclaration(const std::string& version)
{
    if (!isValidStepVersion(version)) {
        throw std::logic_error("migration step \"" + version + "\" is not a step version");
    }
    if (compareVersions(releaseOf(version), current) > 0) {
        throw std::logic_error("migration step \"" + version + "\" is newer than release " + current);
    }
    // A duplicate version or a lower version throws here, so declarations must be strictly
    // ascending.
    if (lastDeclared && compareVersions(version, *lastDeclared) <= 0) {
        throw std::logic_error("migration step \"" + version + "\" is not declared after \"" + *lastDeclared + "\"");
    }
    // The version is stored only after every check has passed, so a rejected declaration leaves
    // the ordering baseline unchanged.
    lastDeclared = version;
}

bool MigrationRunner::isDueIn(const UserDefaults& defaults, const std::string& version)
{
    const auto initial = defaults.stringForKey(kInitialVersionKey);
    // A step at or below the initial version belongs to a release this installation already
    // started with.
    if (initial && compareVersions(version, *initial) <= 0) {
        return false;
    }
    const auto last = defaults.stringForKey(kLastVersionKey);
    // When no step has been recorded yet, every step above the initial version is due.
    return !last || compareVersions(version, *last) > 0;
}

void MigrationRunner::record(UserDefaults& defaults, const std::string& version)
{
    const auto last = defaults.stringForKey(kLastVersionKey);
    // The stored last version is never lowered, even by a job that runs out of order.
    if (last && compareVersions(version, *last) <= 0) {
        return;
    }
    defaults.setString(kLastVersionKey, version);
    if (!defaults.synchronize()) {
        spdlog::error("Migration step {} ran but could not be recorded", version);
    }
}

} // namespace quorvane
