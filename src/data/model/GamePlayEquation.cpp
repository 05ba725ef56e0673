/*
 * Describes the GamePlayEquation entity for each model version and reads and writes its to-one
 * play and skill type. describe() adds isCorrect only from model version 6. The play and the skill
 * type are plain links set by the caller, and nothing is copied between them.
 */
#include "data/model/GamePlayEquation.h"

#include "data/model/GamePlay.h"
#include "data/model/SkillType.h"

namespace quorvane {

EntityDescription GamePlayEquation::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GamePlayEquation>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::equation);
    entity.addAttribute(Attributes::answer);
    entity.addAttribute(Attributes::desiredAnswer);
    entity.addAttribute(Attributes::num1);
    entity.addAttribute(Attributes::num2);
    // Derived for every stored equation by the version-6 migration.
    if (modelVersion >= 6) {
        entity.addAttribute(Attributes::isCorrect);
    }
    entity.addAttribute(Attributes::isSynced);
    entity.addToOne(Relationships::gamePlay.name, "GamePlay");
    entity.addToOne(Relationships::skillType.name, "SkillType");
    // Indexes equations by play, then skill type, so one play's equations of one skill type are
    // found without a scan.
    entity.addIndex({Relationships::gamePlay.name, Relationships::skillType.name});
    return entity;
}

std::shared_ptr<GamePlay> GamePlayEquation::gamePlay() const
{
    return relatedObject<GamePlay>(Relationships::gamePlay.name);
}

// Sets only the play; the skill type is set on its own, and the index finds a row by both.
void GamePlayEquation::setGamePlay(const std::shared_ptr<GamePlay>& value)
{
    setObjectForKey(Relationships::gamePlay.name, value);
}

std::shared_ptr<SkillType> GamePlayEquation::skillType() const
{
    return relatedObject<SkillType>(Relationships::skillType.name);
}

void GamePlayEquation::setSkillType(const std::shared_ptr<SkillType>& value)
{
    setObjectForKey(Relationships::skillType.name, value);
}

// Counts the ids of the matching equations; when the aggregate gives no value the count is 0, and
// the 64-bit value is narrowed to 32 bits.
std::int32_t GamePlayEquation::fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context)
{
    const auto count = fetchAggrigatedValue(Expression::count(key(kEntityIdAttribute).path()), predicate, context);
    return count ? static_cast<std::int32_t>(count->integerValue()) : 0;
}

} // namespace quorvane
