#include "data/model/GamePlay.h"

#include "data/model/GamePlaySkill.h"
#include "data/model/ResultSubType.h"
#include "data/model/Student.h"

namespace quorvane {

EntityDescription GamePlay::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<GamePlay>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("startDate", EntityDescription::AttributeType::Date);
    entity.addAttribute("endDate", EntityDescription::AttributeType::Date);
    entity.addAttribute("duration", EntityDescription::AttributeType::Integer);
    entity.addAttribute("status", EntityDescription::AttributeType::Text);
    entity.addAttribute("totalCandiesCollected", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isSynced", EntityDescription::AttributeType::Flag);
    entity.addToOne("student", "Student");
    entity.addToOne("resultSubType", "ResultSubType");
    entity.addToMany("gamePlaySkills", "GamePlaySkill", "gamePlay");
    entity.addIndex({"student", "status"});
    return entity;
}

std::shared_ptr<Student> GamePlay::student() const
{
    return relatedObject<Student>("student");
}

void GamePlay::setStudent(const std::shared_ptr<Student>& value)
{
    setObjectForKey("student", value);
}

std::shared_ptr<ResultSubType> GamePlay::resultSubType() const
{
    return relatedObject<ResultSubType>("resultSubType");
}

void GamePlay::setResultSubType(const std::shared_ptr<ResultSubType>& value)
{
    setObjectForKey("resultSubType", value);
}

std::vector<std::shared_ptr<GamePlaySkill>> GamePlay::gamePlaySkills() const
{
    return relatedObjects<GamePlaySkill>("gamePlaySkills");
}

} // namespace quorvane
