#pragma once
// The generation driver that all 28 generators share: how many correct
// equations a skill type's share gets, how often one text may repeat, where
// the wrong equations come from, blank candies for a shortfall, the
// per-skill-type summaries, the wanted answers of a play and the factory
// that turns numbers into an Equation. The families fill in the kind and
// subtypes they serve, the next answer and one correct or wrong equation,
// working on the numbers of a skill type (SkillTypeValues). Every random
// choice goes through draws(), the shared QuorvaneRandom unless a test
// scripts it. Generators are stateless; the registry owns one of each.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "equations/SkillTypeValues.h"
#include "equations/generators/EquationDraws.h"
#include "equations/generators/EquationGenerator.h"

namespace quorvane {

class BaseEquationGenerator : public EquationGenerator {
public:
    // Copies of one correct equation text a board may hold.
    static constexpr int MaxCopiesOfEquation = 4;
    // Refusals (none answered) that end the correct, and the wrong, equations.
    static constexpr int MaxCorrectEquationFailures = 10;
    static constexpr int MaxWrongEquationFailures = 10;
    // Used-up texts refused before the correct equations give up, so a family
    // that keeps repeating itself cannot hold the board up.
    static constexpr int MaxRepeatRefusals = 200;
    // No play asks for more wanted answers than this.
    static constexpr int MaxAnswersPerPlay = 100;
    // The factory exchanges the operands when this draw is even.
    static constexpr int OrderDrawMax = 999;
    static constexpr const char* BlankFormat = "";

    using RepeatCounter = std::map<std::string, int>;

    BaseEquationGenerator();

    // EquationGenerator, over store records.
    bool canGenerateFor(const std::shared_ptr<SkillType>& skillType,
                        const std::shared_ptr<ResultSubType>& resultSubType) const override;
    std::shared_ptr<Equation> generateCorrectEquationFor(const std::shared_ptr<SkillType>& skillType, int index,
                                                         const std::vector<int>& chosenAnswers) override;
    std::shared_ptr<Equation> generateWrongEquationFor(const std::shared_ptr<SkillType>& skillType, int index,
                                                       const std::vector<int>& chosenAnswers,
                                                       const std::vector<int>& allAnswers) override;
    std::optional<int> chooseNextAnswer(const std::shared_ptr<SkillType>& skillType,
                                        std::optional<int> reference) override;
    std::shared_ptr<EquationGeneratorResponse>
    generateEquations(const std::shared_ptr<SkillType>& skillType,
                      const std::shared_ptr<TopicResultSubType>& topicResultSubType, const std::vector<int>& answers,
                      const std::vector<int>& allAnswers, std::int32_t studentId, int count) override;
    std::vector<int> chooseAnswer(const std::shared_ptr<SkillType>& skillType, std::int32_t studentId,
                                  const std::shared_ptr<ResultSubType>& resultSubType) override;

    // The same over plain numbers. A correct equation that would not answer
    // the prompt, or a wrong one that would, is refused (null).
    bool canGenerateFor(SkillTypeKind kind, int subTypeEnumValue) const;
    std::shared_ptr<Equation> correctEquationFor(const SkillTypeValues& skillType, int index,
                                                 const std::vector<int>& chosenAnswers);
    std::shared_ptr<Equation> wrongEquationFor(const SkillTypeValues& skillType, int index,
                                               const std::vector<int>& chosenAnswers,
                                               const std::vector<int>& allAnswers);
    // One skill type's share: its correct equations, wrong ones made for the
    // skill type and for `parallelSources` (those of another kind are
    // skipped), blank candies for what could not be made, then summaries.
    std::shared_ptr<EquationGeneratorResponse>
    generateEquationsFrom(const SkillTypeValues& skillType, const std::vector<SkillTypeValues>& parallelSources,
                          const std::shared_ptr<TopicResultSubType>& topicResultSubType,
                          const std::vector<int>& answers, const std::vector<int>& allAnswers, int count);
    // Wanted answers until minAnswersPerPlay, or until the family offers none.
    std::vector<int> chooseAnswerFrom(const SkillTypeValues& skillType, std::optional<int> reference,
                                      const std::shared_ptr<ResultSubType>& resultSubType);
    // Appends the correct equations of the share; answers how many.
    int generateCorrectEquations(const SkillTypeValues& skillType, const std::vector<int>& answers, int count,
                                 EquationGeneratorResponse& response);

    // The text's count; a text not yet counted is entered with 0.
    static int getEquationCountFrom(RepeatCounter& counter, const Equation& equation);
    static void incrementEquationCount(RepeatCounter& counter, const Equation& equation);
    // True when every text counted has reached MaxCopiesOfEquation (also
    // when none is counted).
    static bool allKindsOfEuqationsHaveBeenGeneratedFor(const RepeatCounter& counter);

    // The one way equations are made. `value` keeps the operands in the order
    // given; with canChangeOrder they are exchanged on an even draw.
    std::shared_ptr<Equation> createEquation(const SkillTypeValues& skillType, int correctAnswer, int currentAnswer,
                                             int num1, int num2, const std::string& equationFormat, char op,
                                             bool canChangeOrder, bool isCorrect);

    // What the families fill in.
    virtual SkillTypeKind getSkillTypeClass() const { return SkillTypeKind::Any; }
    virtual std::vector<int> getResultSubTypes() const { return {}; }
    // The family's next wanted answer, or none.
    virtual std::optional<int> nextAnswer(const SkillTypeValues& skillType, std::optional<int> reference);
    // The family's correct and wrong equations, or null.
    virtual std::shared_ptr<Equation> makeCorrectEquation(const SkillTypeValues& skillType, int index,
                                                          const std::vector<int>& chosenAnswers) = 0;
    virtual std::shared_ptr<Equation> makeWrongEquation(const SkillTypeValues& skillType, int index,
                                                        const std::vector<int>& chosenAnswers,
                                                        const std::vector<int>& allAnswers) = 0;
    // Whether a candy showing `value` answers the prompt for these wanted
    // answers (any of them).
    virtual bool isRightAnswer(int value, const std::vector<int>& chosenAnswers) const = 0;

    // a x b, or none when it leaves the range of int (broken curriculum
    // ranges must not overflow).
    static std::optional<int> product(int first, int second);

    // Scripted draws for tests; null restores the shared ones.
    void setDraws(std::shared_ptr<EquationDraws> draws);
    EquationDraws& draws() const { return *drawSource; }

protected:
    // The answer choice of the families that draw between two bounds other
    // than the reference; the reference itself when nothing else is left.
    std::optional<int> drawAnswerOtherThan(int first, int other, std::optional<int> reference);

private:
    std::vector<SkillTypeValues> wrongEquationSources(const SkillTypeValues& skillType,
                                                      const std::vector<SkillTypeValues>& parallelSources) const;
    std::map<std::int32_t, int> generateWrongEquations(const std::vector<SkillTypeValues>& sources, int wanted,
                                                       const std::vector<int>& answers,
                                                       const std::vector<int>& allAnswers,
                                                       EquationGeneratorResponse& response);
    void fillWithBlankCandies(const SkillTypeValues& skillType, int count, EquationGeneratorResponse& response);
    void addSummaries(const SkillTypeValues& skillType, const std::vector<SkillTypeValues>& sources,
                      const std::vector<int>& answers, const std::vector<int>& allAnswers, int correctCount,
                      const std::map<std::int32_t, int>& wrongCounts, EquationGeneratorResponse& response);
    std::shared_ptr<Equation> checked(std::shared_ptr<Equation> equation, const std::vector<int>& chosenAnswers,
                                      bool mustBeRight) const;

    std::shared_ptr<EquationDraws> drawSource;
};

} // namespace quorvane
