// A candy's equation carried through a two-player board cell and back, the
// cell and grid defaults, and the begin message read from untrusted bytes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/SkillTypeAddition.h"
#include "data/twoplayer/GameBeginMessage.h"
#include "data/twoplayer/TwoPlayerMessageCodec.h"
#include "equations/Equation.h"
#include "equations/EquationStoreFixture.h"
#include "equations/GridEquationMapper.h"
#include "equations/GridEquationMappingError.h"

namespace quorvane {
namespace {

class GridEquationMapperTest : public EquationStoreFixture {
protected:
    // Builds an equation through its setters and sets its value from its own description, so value
    // matches the rendered text, e.g. 3, 4 and '+' give "3+4".
    std::shared_ptr<Equation> equation(int num1, int num2, char op, const std::string& answer,
                                       const std::string& correctAnswer, bool isCorrect)
    {
        auto made = std::make_shared<Equation>();
        made->setNum1(num1);
        made->setNum2(num2);
        made->setOp(op);
        made->setAnswer(answer);
        made->setCorrectAnswer(correctAnswer);
        made->setIsCorrect(isCorrect);
        made->setValue(made->description());
        return made;
    }
};

TEST_F(GridEquationMapperTest, EquationSurvivesTheTripThroughACell)
{
    // Skill type 7 belongs to skill 3 with sequence 4; the cell keeps only the skill code and the
    // sequence, from which the store finds it again.
    auto addition = skillType<SkillTypeAddition>(7, skill(3, topic(2, domain(1), "C", "S")), 4);
    save();
    auto original = equation(3, 4, Equation::AdditionOperator, "7", "7", true);
    original->setSkillType(addition);
    original->setGamePlayEqationEntityId(55);

    GridCellInfo cell;
    cell.i = 2;
    cell.tag = -8888;
    GridEquationMapper::mapToGridCellInfoFrom(original, cell);
    EXPECT_EQ(std::string(cell.skillCode), "S3");
    EXPECT_EQ(cell.skillTypeSequence, 4);
    // Mapping fills the equation fields of the cell but not its position, which the caller has
    // already set.
    EXPECT_EQ(cell.i, 2) << "the caller's position stays";

    // With the store context the skill type is looked up by the cell's code and sequence and the
    // same object comes back.
    const auto back = GridEquationMapper::mapToEquationFrom(cell, context);
    EXPECT_EQ(back->num1(), 3);
    EXPECT_EQ(back->num2(), 4);
    EXPECT_EQ(back->op(), Equation::AdditionOperator);
    EXPECT_EQ(back->answer(), "7");
    EXPECT_EQ(back->correctAnswer(), "7");
    EXPECT_TRUE(back->isCorrect());
    EXPECT_EQ(back->value(), "3+4");
    EXPECT_EQ(back->skillType(), addition);
    EXPECT_FALSE(back->gamePlayEqationEntityId()) << "the play-log link is not carried";

    // Without a store the skill type stays empty while numbers, operator and value are still
    // rebuilt.
    const auto withoutStore = GridEquationMapper::mapToEquationFrom(cell, nullptr);
    EXPECT_FALSE(withoutStore->skillType());
    EXPECT_EQ(withoutStore->value(), "3+4");
}

// Leading spaces and a plus sign are accepted; empty or non-numeric text becomes 0 in both answer
// fields.
TEST_F(GridEquationMapperTest, AnswerTextsReadAsIntegers)
{
    struct Case {
        std::string text;
        int value;
    } cases[] = {{"12", 12}, {"  5", 5}, {"+9", 9}, {"-1", -1}, {"", 0}, {"abc", 0}};
    for (const auto& c : cases) {
        GridCellInfo cell;
        GridEquationMapper::mapToGridCellInfoFrom(equation(1, 2, '+', c.text, c.text, false), cell);
        EXPECT_EQ(cell.answer, c.value) << c.text;
        EXPECT_EQ(cell.correctAnswer, c.value) << c.text;
    }
}

TEST_F(GridEquationMapperTest, DefaultsLeavePositionTagAndCodeAlone)
{
    GridCellInfoGrid grid;
    // The grid is indexed [column][row]: x runs over the columns, y over the rows.
    for (int x = 0; x < GridCellInfoColumns; ++x) {
        for (int y = 0; y < GridCellInfoRows; ++y) {
            grid[x][y].num1 = 9;
            grid[x][y].op = '+';
            grid[x][y].isCorrect = 1;
            grid[x][y].i = x;
            grid[x][y].tag = 5;
            std::strcpy(grid[x][y].skillCode, "S1");
        }
    }
    // The equation fields are reset while i, tag and skillCode keep what was written.
    GridEquationMapper::initializeGrid(grid);
    for (int x = 0; x < GridCellInfoColumns; ++x) {
        for (int y = 0; y < GridCellInfoRows; ++y) {
            EXPECT_EQ(grid[x][y].num1, -1);
            EXPECT_EQ(grid[x][y].op, GridCellInfo::EmptyOp);
            EXPECT_EQ(grid[x][y].isCorrect, 0);
            EXPECT_EQ(grid[x][y].candyIndex, -1);
            EXPECT_EQ(grid[x][y].i, x);
            EXPECT_EQ(grid[x][y].tag, 5);
            EXPECT_STREQ(grid[x][y].skillCode, "S1");
        }
    }
    GridCellInfo cell;
    cell.num1 = 4;
    // A null equation resets the cell the same way, so num1 goes back to -1.
    GridEquationMapper::mapToGridCellInfoFrom(nullptr, cell);
    EXPECT_EQ(cell.num1, -1);
}

TEST_F(GridEquationMapperTest, UnknownSkillTypeIsReportedAfterASecondTry)
{
    skillType<SkillTypeAddition>(7, skill(3, topic(2, domain(1), "C", "S")), 4);
    save();
    GridCellInfo cell;
    std::strcpy(cell.skillCode, "S3");
    // Only sequence 4 is stored for code S3, so sequence 5 finds nothing and the mapping throws;
    // the message names the code and sequence and ends with a space.
    cell.skillTypeSequence = 5;
    try {
        GridEquationMapper::mapToEquationFrom(cell, context);
        FAIL() << "a missing skill type must throw";
    } catch (const GridEquationMappingError& error) {
        EXPECT_EQ(error.name(), GridEquationMapper::MissingSkillTypeName);
        EXPECT_STREQ(error.what(), "SkillType Code S3 and sequence: 5 ");
    }
}

TEST_F(GridEquationMapperTest, SkillCodeFieldIsBoundedBothWays)
{
    // A code longer than the field is cut before a UTF-8 sequence, and a
    // received field without a zero byte reads only its 50 bytes.
    auto longSkill = skill(3, topic(2, domain(1), "C", "S"));
    // 48 one-byte letters, a two-byte é and x make 51 bytes; the expected 48 letters show that the
    // é is dropped whole rather than split.
    longSkill->setCode(std::string(48, 'a') + "\u00e9x");
    auto kind = skillType<SkillTypeAddition>(7, longSkill, 1);
    auto made = equation(1, 1, '+', "2", "2", true);
    made->setSkillType(kind);
    GridCellInfo cell;
    GridEquationMapper::mapToGridCellInfoFrom(made, cell);
    EXPECT_EQ(std::string(cell.skillCode), std::string(48, 'a'));

    // Filling the field with 'b' leaves no zero byte; readTextField still stops at SkillCodeSize,
    // and the expected 50 letters show that size.
    std::memset(cell.skillCode, 'b', sizeof(cell.skillCode));
    EXPECT_EQ(readTextField(cell.skillCode, GridCellInfo::SkillCodeSize), std::string(50, 'b'));
}

TEST_F(GridEquationMapperTest, EquationsCrossToTheOtherBoardThroughTheBeginMessage)
{
    // Player 1 maps its equations into the board's cells and sends the
    // message; player 2 reads it and maps the cells back without a store.
    struct Case {
        const char* name;
        int num1;
        int num2;
        char op;
        const char* answer;
        const char* correctAnswer;
        bool isCorrect;
    };
    const std::vector<Case> cases = {
        {"correct sum", 7, 5, Equation::AdditionOperator, "12", "12", true},
        {"wrong quotient", 9, 3, Equation::DivisionOperator, "4", "3", false},
        {"negative difference", 2, 5, Equation::SubtractionOperator, "-3", "-3", true},
        {"prime without second number", 7, -1, Equation::PrimeOperator, "7", "7", true},
    };
    GameBeginMessage sent;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // x runs 1 to 4 while y alternates between 2 and 3, so each case gets its own cell; e.g. k
        // = 2 lands at (3, 2).
        const int x = static_cast<int>(k) + 1;
        const int y = static_cast<int>(k) % 2 + 2;
        const Case& c = cases[k];
        GridCellInfo& cell = sent.grid[x][y];
        GridEquationMapper::mapToGridCellInfoFrom(
            equation(c.num1, c.num2, c.op, c.answer, c.correctAnswer, c.isCorrect), cell);
        // Position and candy index are written after mapping, since mapping leaves them to the
        // caller.
        cell.i = x;
        cell.j = y;
        cell.candyIndex = static_cast<std::int32_t>(k);
    }
    // Encoded and decoded as the two players would; the receiver has no store, so only the cell's
    // own fields are compared.
    const std::vector<std::uint8_t> bytes = TwoPlayerMessageCodec::encode(sent);
    const auto received = GameBeginMessage::fromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(received);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        const int x = static_cast<int>(k) + 1;
        const int y = static_cast<int>(k) % 2 + 2;
        const auto back = GridEquationMapper::mapToEquationFrom(received->grid[x][y], nullptr);
        EXPECT_EQ(back->num1(), c.num1);
        EXPECT_EQ(back->num2(), c.num2);
        EXPECT_EQ(back->op(), c.op);
        EXPECT_EQ(back->isCorrect(), c.isCorrect);
        EXPECT_EQ(back->answer(), c.answer);
        EXPECT_EQ(back->correctAnswer(), c.correctAnswer);
    }
}

TEST(GameBeginMessageTest, ReadsOnlyWellFormedBytes)
{
    GameBeginMessage sent;
    sent.answer = 12;
    sent.resultSubType = 3;
    sent.setTopicCode("ADD_10");
    sent.grid[1][2].num1 = 5;
    // The struct's raw bytes are the message itself, which fromBytes must accept at exactly this
    // size.
    std::vector<unsigned char> bytes(sizeof sent);
    std::memcpy(bytes.data(), &sent, sizeof sent);

    const auto received = GameBeginMessage::fromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->answer, 12);
    EXPECT_EQ(received->topicCodeText(), "ADD_10");
    EXPECT_EQ(received->grid[1][2].num1, 5);
    // Cell (x, y) lies at 12 + 576 x + 96 y.
    std::int32_t num1 = 0;
    // Cell (1, 2) starts at 12 + 576 + 192 = 780, where num1 is expected first.
    std::memcpy(&num1, bytes.data() + 12 + 576 * 1 + 96 * 2, sizeof num1);
    EXPECT_EQ(num1, 5);

    // Four bytes short, a null pointer, or a first byte naming another message type are each
    // refused.
    EXPECT_FALSE(GameBeginMessage::fromBytes(bytes.data(), bytes.size() - 4));
    EXPECT_FALSE(GameBeginMessage::fromBytes(nullptr, bytes.size()));
    bytes[0] = 2;
    EXPECT_FALSE(GameBeginMessage::fromBytes(bytes.data(), bytes.size())) << "another message type";

    GameBeginMessage unterminated;
    // With no zero byte the topic text is read only up to TopicCodeSize bytes.
    std::memset(unterminated.topicCode, 'x', sizeof unterminated.topicCode);
    EXPECT_EQ(unterminated.topicCodeText().size(), GameBeginMessage::TopicCodeSize);
}

} // namespace
} // namespace quorvane
