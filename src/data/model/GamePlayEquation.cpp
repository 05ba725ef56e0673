#include "data/model/GamePlayEquation.h"

#include "data/model/GamePlay.h"
#include "data/model/SkillType.h"

namespace quorvane {

EntityDescription GamePlayEquation::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GamePlayEquation>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("equation", EntityDescription::AttributeType::Text);
    entity.addAttribute("answer", EntityDescription::AttributeType::Text);
    entity.addAttribute("desiredAnswer", EntityDescription::AttributeType::Text);
    entity.addAttribute("num1", EntityDescription::AttributeType::Integer);
    entity.addAttribute("num2", EntityDescription::AttributeType::Integer);
    // Derived for every stored equation by the version-6 migration.
    if (modelVersion >= 6)
        entity.addAttribute("isCorrect", EntityDescription::AttributeType::Flag);
    entity.addAttribute("isSynced", EntityDescription::AttributeType::Flag);
    entity.addToOne("gamePlay", "GamePlay");
    entity.addToOne("skillType", "SkillType");
    entity.addIndex({"gamePlay", "skillType"});
    return entity;
}

std::shared_ptr<GamePlay> GamePlayEquation::gamePlay() const
{
    return relatedObject<GamePlay>("gamePlay");
}

void GamePlayEquation::setGamePlay(const std::shared_ptr<GamePlay>& value)
{
    setObjectForKey("gamePlay", value);
}

std::shared_ptr<SkillType> GamePlayEquation::skillType() const
{
    return relatedObject<SkillType>("skillType");
}

void GamePlayEquation::setSkillType(const std::shared_ptr<SkillType>& value)
{
    setObjectForKey("skillType", value);
}


std::int32_t GamePlayEquation::fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context)
{
    const auto count = fetchAggrigatedValue(Expression::count("entityId"), predicate, context);
    return count ? static_cast<std::int32_t>(count->integerValue()) : 0;
}

} // namespace quorvane
