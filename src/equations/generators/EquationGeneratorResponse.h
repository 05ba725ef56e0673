#pragma once
// Everything one generation makes for a board: the equations in board
// order, the wanted answers (as decimal texts), one summary per skill type
// and the prompt. The registry merges the partial responses of a play into
// one and hands it to the board, which replaces equations in place and keeps
// it for the round. Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class Equation;
class EquationDraws;
class EquationSummary;
class TopicResultSubType;

class EquationGeneratorResponse {
public:
    explicit EquationGeneratorResponse(std::shared_ptr<TopicResultSubType> topicResultSubType = nullptr);

    // Appends each number as a decimal text.
    void addAnswers(const std::vector<int>& numbers);
    // Takes the other's answers and equations, and its summaries: counts of a
    // skill type already summarised here are added to that summary.
    void mergeFrom(const EquationGeneratorResponse& other);
    // c / 2 + 1 swaps of two independently drawn places.
    void randomizeEquations();
    void randomizeEquations(EquationDraws& draws);
    // The distinct answers as the prompt shows them: -1 as "", sorted as
    // texts, joined with " OR ".
    std::string getAllCombinedAnswers() const;
    // The equations that answer the prompt, in board order.
    std::vector<std::shared_ptr<Equation>> getCorrectEquations() const;
    // The message for a wrongly eaten candy, made with the first answer.
    std::string getErrorMessage(const std::string& equation, int equationAnswer) const;

    std::vector<std::shared_ptr<Equation>>& equations() { return equationList; }
    const std::vector<std::shared_ptr<Equation>>& equations() const { return equationList; }
    std::vector<std::string>& answers() { return answerTexts; }
    const std::vector<std::string>& answers() const { return answerTexts; }
    std::vector<std::shared_ptr<EquationSummary>>& equationsSummaries() { return summaries; }
    const std::vector<std::shared_ptr<EquationSummary>>& equationsSummaries() const { return summaries; }
    const std::shared_ptr<TopicResultSubType>& topicResultSubType() const { return prompt; }
    void setTopicResultSubType(std::shared_ptr<TopicResultSubType> value) { prompt = std::move(value); }

private:
    std::vector<std::shared_ptr<Equation>> equationList;
    std::vector<std::string> answerTexts;
    std::vector<std::shared_ptr<EquationSummary>> summaries;
    std::shared_ptr<TopicResultSubType> prompt;
};

} // namespace quorvane
