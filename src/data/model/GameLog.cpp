#include "data/model/GameLog.h"

#include "data/model/GamePlaySkill.h"

namespace quorvane {

EntityDescription GameLog::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GameLog>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::equation);
    entity.addAttribute(Attributes::desiredAnswer);
    entity.addAttribute(Attributes::result);
    entity.addAttribute(Attributes::duration);
    entity.addAttribute(Attributes::isSynced);
    entity.addToOne(Relationships::gamePlaySkill.name, "GamePlaySkill");
    return entity;
}

std::shared_ptr<GamePlaySkill> GameLog::gamePlaySkill() const
{
    return relatedObject<GamePlaySkill>(Relationships::gamePlaySkill.name);
}

void GameLog::setGamePlaySkill(const std::shared_ptr<GamePlaySkill>& value)
{
    setObjectForKey(Relationships::gamePlaySkill.name, value);
}

std::int32_t GameLog::fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context)
{
    const auto count = fetchAggrigatedValue(Expression::count(key(kEntityIdAttribute).path()), predicate, context);
    return count ? static_cast<std::int32_t>(count->integerValue()) : 0;
}

} // namespace quorvane
