#include "data/model/GameLog.h"

#include "data/model/GamePlaySkill.h"

namespace quorvane {

EntityDescription GameLog::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GameLog>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("equation", EntityDescription::AttributeType::Text);
    entity.addAttribute("desiredAnswer", EntityDescription::AttributeType::Text);
    entity.addAttribute("result", EntityDescription::AttributeType::Integer);
    entity.addAttribute("duration", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isSynced", EntityDescription::AttributeType::Flag);
    entity.addToOne("gamePlaySkill", "GamePlaySkill");
    return entity;
}

std::shared_ptr<GamePlaySkill> GameLog::gamePlaySkill() const
{
    return relatedObject<GamePlaySkill>("gamePlaySkill");
}

void GameLog::setGamePlaySkill(const std::shared_ptr<GamePlaySkill>& value)
{
    setObjectForKey("gamePlaySkill", value);
}


std::int32_t GameLog::fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context)
{
    const auto count = fetchAggrigatedValue(Expression::count("entityId"), predicate, context);
    return count ? static_cast<std::int32_t>(count->integerValue()) : 0;
}

} // namespace quorvane
