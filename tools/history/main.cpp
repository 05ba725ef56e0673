// quorvane-history: plays a seeded week of practice for a learner through
// the play recorder, as the board would record it (one play per board of as
// many answers as it has right candies, a few seconds per answer, sessions
// on different days of the last week),
// makes the learner the session's learner, and can store a report
// subscription and write the learner's rendered progress-report e-mail.
//   quorvane-history --data-dir DIR --learner NAME --grade ID --answers N
//                    --seed S [--subscribe ADDRESS] [--email-html FILE]
// The learner is created in the grade when it does not exist yet. Each
// skill type gets a seeded knack: the chance that the learner eats a right
// candy of it, so the report shows skills in every group.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "analytics/AnalyticsRegistration.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/Equation.h"
#include "equations/EquationsRegistration.h"
#include "equations/Log.h"
#include "equations/generators/EquationGenerationError.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"
#include "equations/generators/PatternGenerator.h"
#include "parents/EmailReportBuilder.h"
#include "platform/foundation/CalendarClock.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace {

using namespace quorvane;

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;
// The week is replayed from this long ago, one session a day at most.
constexpr int kDaysReplayed = 7;
constexpr double kSecondsPerDay = 24 * 3600.0;
// The first session starts this long after the start of the window, so
// that every play lies inside the report's seven days.
constexpr double kFirstSessionOffset = 3600.0;
// Seconds a child takes for one answer, and the pause between two boards.
constexpr double kMinAnswerSeconds = 2.0;
constexpr double kMaxAnswerSeconds = 9.0;
constexpr double kMinPauseSeconds = 20.0;
constexpr double kMaxPauseSeconds = 240.0;
// The chance of a right candy, per skill type: a seeded start that grows
// with every answer of that type by a seeded step (some skills come hard).
constexpr double kMinKnack = 0.25;
constexpr double kMaxStartingKnack = 0.8;
constexpr double kMaxKnackGainPerAnswer = 0.003;
constexpr double kMaxKnack = 0.98;
// Candies a practice board asks for.
constexpr std::int32_t kCandiesToCollect = 30;

struct Options {
    std::filesystem::path dataDirectory;
    std::string learner;
    int grade = 0;
    long long answers = 0;
    std::uint32_t seed = 0;
    std::optional<std::string> subscribe;
    std::optional<std::filesystem::path> emailHtml;
};

int usage(const std::string& problem)
{
    std::cerr << "quorvane-history: " << problem << "\n"
              << "usage: quorvane-history --data-dir DIR --learner NAME --grade ID --answers N --seed S\n"
                 "                        [--subscribe ADDRESS] [--email-html FILE]\n";
    return kExitUsage;
}

std::optional<long long> number(const std::string& text)
{
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        return used == text.size() ? std::optional<long long>(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The options, or the reason they were refused.
std::optional<Options> parse(int argc, char** argv, std::string& problem)
{
    Options options;
    bool haveDirectory = false;
    bool haveGrade = false;
    bool haveAnswers = false;
    bool haveSeed = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            problem = option + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[i + 1];
        const auto count = number(value);
        if (option == "--data-dir") {
            options.dataDirectory = value;
            haveDirectory = true;
        } else if (option == "--learner") {
            options.learner = value;
        } else if (option == "--grade" && count && *count >= 1 && *count <= INT32_MAX) {
            options.grade = static_cast<int>(*count);
            haveGrade = true;
        } else if (option == "--answers" && count && *count >= 0) {
            options.answers = *count;
            haveAnswers = true;
        } else if (option == "--seed" && count && *count >= 0 && *count <= UINT32_MAX) {
            options.seed = static_cast<std::uint32_t>(*count);
            haveSeed = true;
        } else if (option == "--subscribe") {
            options.subscribe = value;
        } else if (option == "--email-html") {
            options.emailHtml = value;
        } else {
            problem = "unknown option or value: " + option + " " + value;
            return std::nullopt;
        }
    }
    if (!haveDirectory || options.learner.empty() || !haveGrade || !haveAnswers || !haveSeed) {
        problem = "--data-dir, --learner, --grade, --answers and --seed are needed";
        return std::nullopt;
    }
    return options;
}

// One child at the board: picks candies with a knack per skill type and
// takes a few seconds per answer, on the manual clock the recorder reads.
class SeededChild {
public:
    struct Knack {
        double chance;
        double gain;
    };

    SeededChild(std::uint32_t seed, ManualClock& clock) : random(seed), clock(clock) {}

    // Plays one board of the learner's; the answers given, 0 when no board
    // could be made.
    long long playOneBoard(std::int32_t studentId, long long answersLeft)
    {
        const int rows = QuorvaneConfiguration::getSharedInstance().gridSize();
        const auto pattern = PatternGenerator::getSharedInstance().generateBoardPatternFor(
            studentId, PatternGenerator::PracticeMode, rows);
        if (!pattern) {
            std::cerr << "quorvane-history: no board pattern for this learner's level\n";
            return 0;
        }
        std::shared_ptr<EquationGeneratorResponse> response;
        try {
            response = EquationGenerators::getSharedInstance().generateFor(studentId, pattern->totalEquations());
        } catch (const EquationGenerationError& failure) {
            std::cerr << "quorvane-history: no board: " << failure.what() << "\n";
            return 0;
        }
        Log& log = Log::getSharedInstance();
        log.startGamePlayForEquations(response, studentId);
        MainQueue::getSharedInstance().drain();

        std::vector<std::shared_ptr<Equation>> candies;
        for (const auto& equation : response->equations()) {
            if (equation->op() != Equation::BlankOperator) {
                candies.push_back(equation);
            }
        }
        // The board ends after as many candies as it had right ones, so each
        // mistake leaves a right candy unfound.
        const auto rightOnBoard =
            std::count_if(candies.begin(), candies.end(), [](const auto& candy) { return candy->isCorrect(); });
        const long long wanted = std::min<long long>(answersLeft, rightOnBoard);
        long long given = 0;
        while (given < wanted && hasRightCandy(candies)) {
            const auto eaten = pick(candies);
            clock.advance(uniform(kMinAnswerSeconds, kMaxAnswerSeconds));
            log.createGameLog(eaten, eaten->isCorrect() ? Log::CorrectResult : Log::WrongResult);
            MainQueue::getSharedInstance().drain();
            ++given;
        }
        log.endGamePlay(kCandiesToCollect, false, studentId);
        return given;
    }

    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

private:
    // Takes one candy off the board: one of the right candies left, chosen
    // at random, with the knack of its skill type, else a wrong candy of
    // that skill type (the mistake a child makes).
    std::shared_ptr<Equation> pick(std::vector<std::shared_ptr<Equation>>& candies)
    {
        std::vector<std::size_t> right;
        for (std::size_t i = 0; i < candies.size(); ++i) {
            if (candies[i]->isCorrect()) {
                right.push_back(i);
            }
        }
        auto chosen = candies.begin()
            + static_cast<std::ptrdiff_t>(
                          right[static_cast<std::size_t>(between(0, static_cast<int>(right.size()) - 1))]);
        Knack& knack = knackFor((*chosen)->skillType());
        if (uniform(0.0, 1.0) >= knack.chance) {
            const std::int32_t skillType = idOf((*chosen)->skillType());
            const auto mistake = std::find_if(candies.begin(), candies.end(), [&](const auto& candy) {
                return !candy->isCorrect() && idOf(candy->skillType()) == skillType;
            });
            if (mistake != candies.end()) {
                chosen = mistake;
            }
        }
        knack.chance = std::min(kMaxKnack, knack.chance + knack.gain);
        auto eaten = *chosen;
        candies.erase(chosen);
        return eaten;
    }

    static bool hasRightCandy(const std::vector<std::shared_ptr<Equation>>& candies)
    {
        return std::any_of(candies.begin(), candies.end(), [](const auto& candy) { return candy->isCorrect(); });
    }

    static std::int32_t idOf(const std::shared_ptr<SkillType>& skillType)
    {
        return skillType ? skillType->entityId().value_or(0) : 0;
    }

    Knack& knackFor(const std::shared_ptr<SkillType>& skillType)
    {
        const std::int32_t id = idOf(skillType);
        const auto found = knacks.find(id);
        if (found != knacks.end()) {
            return found->second;
        }
        const double chance = uniform(kMinKnack, kMaxStartingKnack);
        return knacks[id] = Knack{chance, uniform(0.0, kMaxKnackGainPerAnswer)};
    }

    std::mt19937 random;
    ManualClock& clock;
    std::map<std::int32_t, Knack> knacks;
};

std::shared_ptr<Student> findOrCreateLearner(const Options& options)
{
    if (auto learner = Student::findByLogin(options.learner)) {
        return learner;
    }
    return StudentFacade::getSharedInstance().createParentAndStudentIfRequired(options.learner, options.grade);
}

// Replays the answers over the last week, then brings the clock to now.
bool recordWeek(const Options& options, std::int32_t studentId)
{
    auto clock = std::make_shared<ManualClock>();
    Clock::setCurrent(clock);
    const auto realNow = std::chrono::system_clock::now();
    const auto weekStart = std::chrono::floor<std::chrono::seconds>(realNow)
        - std::chrono::seconds(static_cast<long long>(kDaysReplayed * kSecondsPerDay - kFirstSessionOffset));
    CalendarClock::anchorAt(weekStart);

    SeededChild child(options.seed, *clock);
    // Spread the answers over the days, a day skipped now and then.
    const long long perDay = (options.answers + kDaysReplayed - 2) / (kDaysReplayed - 1);
    long long left = options.answers;
    for (int day = 0; day < kDaysReplayed && left > 0; ++day) {
        const bool skipped = day < kDaysReplayed - 1 && child.between(0, 5) == 0;
        if (skipped) {
            continue;
        }
        const double dayStart = day * kSecondsPerDay + child.uniform(0.0, 2 * 3600.0);
        if (clock->now() < dayStart) {
            clock->set(dayStart);
        }
        long long today = day == kDaysReplayed - 1 ? left : std::min(left, perDay);
        while (today > 0) {
            const long long given = child.playOneBoard(studentId, today);
            if (given == 0) {
                return false;
            }
            today -= given;
            left -= given;
            clock->advance(child.uniform(kMinPauseSeconds, kMaxPauseSeconds));
        }
    }
    // The report is built as of the real time now.
    const double elapsed = std::chrono::duration<double>(std::chrono::system_clock::now() - weekStart).count();
    clock->set(std::max(clock->now(), elapsed));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string problem;
    const auto options = parse(argc, argv, problem);
    if (!options) {
        return usage(problem);
    }

    std::error_code error;
    const auto documents = std::filesystem::absolute(options->dataDirectory, error);
    if (error || !FileLocations::ensureDirectory(documents)) {
        std::cerr << "quorvane-history: cannot use the data folder " << documents << "\n";
        return kExitFailure;
    }
    FileLocations::setDocumentsDirectory(documents);
    spdlog::set_level(spdlog::level::err);

    CoreDataStore& store = CoreDataStore::defaultStore();
    store.bootstrapPersistantStoreIfRequired(false);
    if (store.isMigrationNeeded()) {
        store.migrate();
    }
    EquationsRegistration::registerAll();
    // The remote settings' built-in values, as before the container answers.
    analytics::AnalyticsRegistration::registerAll();
    QuorvaneRandom::getSharedInstance().seed(options->seed);

    const auto learner = findOrCreateLearner(*options);
    if (!learner || !learner->entityId()) {
        std::cerr << "quorvane-history: cannot find or create the learner \"" << options->learner << "\" in grade "
                  << options->grade << "\n";
        return kExitFailure;
    }
    if (!recordWeek(*options, *learner->entityId())) {
        return kExitFailure;
    }

    Session& session = Session::getSharedInstance();
    session.beginSessionFor(*learner);
    if (options->subscribe) {
        session.subscribeUser(*options->subscribe, false);
    }
    UserDefaults::standardUserDefaults().synchronize();

    const auto subscription = session.getEmailSubscriptions().value_or(EmailSubscriptions()).getFirst();
    const double minutes = EmailReportBuilder::minutesPlayedInWeekBefore(*learner, CalendarClock::now());
    std::cout << "Learner " << learner->firstname().value_or(options->learner) << ": " << options->answers
              << " answers recorded, " << minutes << " minutes in the last 7 days\n";

    if (options->emailHtml) {
        const auto report = EmailReportBuilder().buildReportFor(*learner, EmailReportBuilder::readTemplate(),
                                                                subscription.value_or(EmailSubscription()));
        std::ofstream out(*options->emailHtml, std::ios::binary);
        out << report.email;
        if (!out || report.email.empty()) {
            std::cerr << "quorvane-history: cannot write the report to " << *options->emailHtml << "\n";
            return kExitFailure;
        }
        std::cout << "Report written to " << *options->emailHtml << "\n";
    }
    return 0;
}
