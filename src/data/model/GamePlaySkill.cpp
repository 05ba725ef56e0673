#include "data/model/GamePlaySkill.h"

#include "data/model/GamePlay.h"
#include "data/model/SkillType.h"

namespace quorvane {

EntityDescription GamePlaySkill::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GamePlaySkill>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("totalCorrectAnswers", EntityDescription::AttributeType::Integer);
    entity.addAttribute("totalWrongAnswers", EntityDescription::AttributeType::Integer);
    entity.addAttribute("correctAnswers", EntityDescription::AttributeType::Integer);
    entity.addAttribute("wrongAnswers", EntityDescription::AttributeType::Integer);
    entity.addAttribute("accuracy", EntityDescription::AttributeType::Real);
    entity.addAttribute("speed", EntityDescription::AttributeType::Real);
    entity.addAttribute("isSynced", EntityDescription::AttributeType::Flag);
    entity.addToOne("gamePlay", "GamePlay");
    entity.addToOne("skillType", "SkillType");
    entity.addIndex({"gamePlay", "skillType"});
    return entity;
}

std::shared_ptr<GamePlay> GamePlaySkill::gamePlay() const
{
    return relatedObject<GamePlay>("gamePlay");
}

void GamePlaySkill::setGamePlay(const std::shared_ptr<GamePlay>& value)
{
    setObjectForKey("gamePlay", value);
}

std::shared_ptr<SkillType> GamePlaySkill::skillType() const
{
    return relatedObject<SkillType>("skillType");
}

void GamePlaySkill::setSkillType(const std::shared_ptr<SkillType>& value)
{
    setObjectForKey("skillType", value);
}

} // namespace quorvane
