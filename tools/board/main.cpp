// quorvane-board: prints a board generated for a learner, as the board
// scene would lay it out: the prompt, the pattern grid with each equation in
// its cell, and every equation marked correct or wrong. Nothing is recorded.
//   quorvane-board --learner NAME --mode practice|story [--seed N]
//                  [--grade ID] [--data-dir DIR] [--device tablet|phone]
// --grade creates the learner in that grade when it does not exist yet.
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Grade.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentLevel.h"
#include "data/model/TopicResultSubType.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/StudentSkillSummaries.h"
#include "equations/generators/EquationGenerationError.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/EquationGenerators.h"
#include "equations/generators/PatternGenerator.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileLocations.h"

namespace {

using namespace quorvane;

// Exit codes: 2 when the arguments are refused (see usage), 1 when the board cannot be made or the
// learner is not found.
constexpr int ExitUsage = 2;
constexpr int ExitFailure = 1;
// The number of characters each cell and each equation's text is padded to. Longer text is not
// cut, so it widens its row instead.
constexpr std::size_t CellWidth = 10;

// mode holds PatternGenerator::StoryMode or PracticeMode. The optional fields stay empty unless
// their option is given, and device defaults to the tablet profile.
struct Options {
    std::string learner;
    std::optional<int> mode;
    std::optional<std::uint32_t> seed;
    std::optional<int> grade;
    std::optional<std::filesystem::path> dataDirectory;
    DeviceProfile device = DeviceProfile::tablet();
};

// With an empty problem only the usage lines are printed.
int usage(const std::string& problem)
{
    if (!problem.empty()) {
        std::cerr << "quorvane-board: " << problem << "\n";
    }
    std::cerr << "usage: quorvane-board --learner NAME --mode practice|story [--seed N]\n"
                 "                      [--grade ID] [--data-dir DIR] [--device tablet|phone]\n";
    return ExitUsage;
}

// The whole text must be read: "12x" stops after 2 of its 3 characters and gives nullopt. Text
// that stoll cannot read, or a value out of its range, throws and also gives nullopt.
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
    // Options are read in pairs. An option given twice keeps its later value, and an option at the
    // end with no value is refused.
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            problem = option + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[i + 1];
        if (option == "--learner") {
            options.learner = value;
        } else if (option == "--mode") {
            if (value != "story" && value != "practice") {
                problem = "--mode takes practice or story";
                return std::nullopt;
            }
            options.mode = value == "story" ? PatternGenerator::StoryMode : PatternGenerator::PracticeMode;
        } else if (option == "--seed") {
            const auto seed = number(value);
            // The range is checked on the long long value before narrowing, so "-1" is refused
            // rather than wrapping around.
            if (!seed || *seed < 0 || *seed > UINT32_MAX) {
                problem = "--seed takes a number from 0 to 4294967295";
                return std::nullopt;
            }
            options.seed = static_cast<std::uint32_t>(*seed);
        } else if (option == "--grade") {
            const auto grade = number(value);
            if (!grade || *grade < 1 || *grade > INT32_MAX) {
                problem = "--grade takes a grade's id";
                return std::nullopt;
            }
            options.grade = static_cast<int>(*grade);
        } else if (option == "--data-dir") {
            options.dataDirectory = value;
        } else if (option == "--device" && (value == "tablet" || value == "phone")) {
            options.device = value == "tablet" ? DeviceProfile::tablet() : DeviceProfile::phone();
        } else {
            problem = "unknown option or value: " + option + " " + value;
            return std::nullopt;
        }
    }
    // Only --learner and --mode are needed; every other option has a default or stays unset.
    if (options.learner.empty() || !options.mode) {
        problem = "--learner and --mode practice|story are needed";
        return std::nullopt;
    }
    return options;
}

// Looks the learner up by login. Only with --grade is a missing learner created. Otherwise it
// prints the known learners' first names and each grade's id and name to stderr, then returns
// nullptr.
std::shared_ptr<Student> findOrCreateLearner(const Options& options)
{
    if (auto learner = Student::findByLogin(options.learner)) {
        return learner;
    }
    if (options.grade) {
        return StudentFacade::getSharedInstance().createParentAndStudentIfRequired(options.learner, *options.grade);
    }
    std::cerr << "quorvane-board: no learner \"" << options.learner << "\"; learners:";
    for (const auto& learner : StudentFacade::getSharedInstance().fetchAllStudents()) {
        std::cerr << " \"" << learner->firstname().value_or("") << "\"";
    }
    std::cerr << "\n(add --grade ID to create one; grades:";
    for (const auto& grade : Grade::findAll()) {
        std::cerr << " " << grade->entityId().value_or(0) << " " << grade->name().value_or("");
    }
    std::cerr << ")\n";
    return nullptr;
}

// Gives the skill's code and the skill type's id, such as "? #0" when neither is known. Missing
// parts become "?" or 0 instead of failing.
std::string skillTypeName(const std::shared_ptr<SkillType>& skillType)
{
    if (!skillType) {
        return "?";
    }
    const auto skill = skillType->skill();
    return (skill ? skill->code().value_or("?") : std::string("?")) + " #"
        + std::to_string(skillType->entityId().value_or(0));
}

// Pads to `width` characters; "÷" is one character of two bytes.
std::string padded(const std::string& text, std::size_t width)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "6÷3" is 4 bytes but 3
    // characters, so it gets 7 spaces to reach 10.
    std::size_t characters = 0;
    for (const char byte : text) {
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return text + std::string(characters < width ? width - characters : 0, ' ');
}

std::string cellText(const Equation& equation)
{
    if (equation.op() == Equation::BlankOperator) {
        return "(blank)";
    }
    // " +" marks an equation whose isCorrect holds and " -" one whose isCorrect does not.
    return equation.description() + (equation.isCorrect() ? " +" : " -");
}

void printBoard(const PatternDetail& pattern, const EquationGeneratorResponse& response)
{
    // Equations are handed out in order, row by row and left to right, to the cells where the
    // pattern has one. A cell left over once the equations run out shows ".".
    std::size_t next = 0;
    const auto& equations = response.equations();
    for (std::size_t row = 0; row < pattern.arrangement().size(); ++row) {
        std::cout << "  row " << row << " ";
        for (int column = 0; column < PatternGenerator::BoardColumns; ++column) {
            std::string text = ".";
            if (pattern.hasEquationAt(column, static_cast<int>(row)) && next < equations.size()) {
                text = cellText(*equations[next++]);
            }
            std::cout << "| " << padded(text, CellWidth);
        }
        std::cout << "|\n";
    }
}

void printEquations(const EquationGeneratorResponse& response)
{
    int index = 0;
    for (const auto& equation : response.equations()) {
        const std::string shown = equation->op() == Equation::BlankOperator ? "(blank)" : equation->description();
        std::cout << "  " << std::right << std::setw(2) << ++index << "  " << padded(shown, CellWidth) << " = "
                  << padded(equation->answer(), 5) << (equation->isCorrect() ? "correct" : "wrong  ") << "  "
                  << skillTypeName(equation->skillType()) << "\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string problem;
    const auto options = parse(argc, argv, problem);
    if (!options) {
        return usage(problem);
    }

    // Without --data-dir the platform's default documents folder is used. It is made absolute and
    // created if needed before it is set.
    std::error_code error;
    const auto documents =
        std::filesystem::absolute(options->dataDirectory.value_or(FileLocations::defaultDocumentsDirectory()), error);
    if (error || !FileLocations::ensureDirectory(documents)) {
        std::cerr << "quorvane-board: cannot use the data folder " << documents << "\n";
        return ExitFailure;
    }
    // The documents folder and device profile are set before the store and the generators below
    // are first used.
    FileLocations::setDocumentsDirectory(documents);
    DeviceProfile::setCurrent(options->device);
    // Hides spdlog messages below warning level from the printout.
    spdlog::set_level(spdlog::level::warn);

    CoreDataStore& store = CoreDataStore::defaultStore();
    store.bootstrapPersistantStoreIfRequired(false);
    if (store.isMigrationNeeded()) {
        store.migrate();
    }
    SkillSummaryBootstrapper::slot.install(StudentSkillSummaries::getSharedInstance());
    // Without --seed the shared random source is left unseeded here.
    if (options->seed) {
        QuorvaneRandom::getSharedInstance().seed(*options->seed);
    }

    const auto learner = findOrCreateLearner(*options);
    if (!learner) {
        return ExitFailure;
    }
    // A learner without an entity id is passed on as id 0.
    const std::int32_t studentId = learner->entityId().value_or(0);
    const int rows = QuorvaneConfiguration::getSharedInstance().gridSize();
    const auto pattern = PatternGenerator::getSharedInstance().generateBoardPatternFor(studentId, *options->mode, rows);
    // No pattern exits with 1 before any equations are asked for.
    if (!pattern) {
        std::cerr << "quorvane-board: no board pattern for this learner's level\n";
        return ExitFailure;
    }
    std::shared_ptr<EquationGeneratorResponse> response;
    try {
        // Asks for exactly as many equations as the pattern has cells for. A generation error ends
        // the run with exit code 1.
        response = EquationGenerators::getSharedInstance().generateFor(studentId, pattern->totalEquations());
    } catch (const EquationGenerationError& failure) {
        std::cerr << "quorvane-board: no board: " << failure.what() << "\n";
        return ExitFailure;
    }

    const auto grade = learner->grade();
    const auto level = StudentLevel::getLevelFor(studentId);
    // Falls back to the login name, "no grade" and level 0 when those values are missing.
    std::cout << "Learner " << learner->firstname().value_or(options->learner) << ", "
              << (grade ? grade->name().value_or("?") : std::string("no grade")) << ", level "
              << (level ? level->currentLevel().value_or(0) : 0) << ": "
              << (*options->mode == PatternGenerator::StoryMode ? "story" : "practice") << " board of " << rows
              << " rows, " << pattern->totalEquations() << " candies\n";
    const auto& prompt = response->topicResultSubType();
    const std::string answers = response->getAllCombinedAnswers();
    // The combined answers follow the prompt prefix, with a space only when there are answers.
    std::cout << "Prompt: " << (prompt ? prompt->promptPrefix().value_or("") : std::string())
              << (answers.empty() ? "" : " " + answers) << "\n";
    for (const auto& summary : response->equationsSummaries()) {
        std::cout << "  " << skillTypeName(summary->skillType()) << ": " << summary->totalCorrectAnswers()
                  << " correct, " << summary->totalWrongAnswers() << " wrong\n";
    }
    std::cout << "\n";
    // The grid comes first, then the numbered list of the same equations with their answers.
    printBoard(*pattern, *response);
    std::cout << "\n";
    printEquations(*response);
    return 0;
}
