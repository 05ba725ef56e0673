/*
 * Describes to the store an entity with an integer entityId, a text promptPrefix and to-one links
 * to a Topic and a ResultSubType. The accessors below read and write those links under the same
 * key names the description registers.
 */
#include "data/TopicResultSubType.h"

#include "data/ResultSubType.h"
#include "data/Topic.h"

namespace quorvane {

EntityDescription TopicResultSubType::describe([[maybe_unused]] int modelVersion)
{
    // The factory lambda gives the store an empty record to fill whenever it loads a row of this
    // entity.
    EntityDescription entity(kEntityName, [] { return std::make_shared<TopicResultSubType>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("promptPrefix", EntityDescription::AttributeType::Text);
    // The key "topic" must match the key that topic() and setTopic() use, or those accessors find
    // nothing.
    entity.addToOne("topic", "Topic");
    entity.addToOne("resultSubType", "ResultSubType");
    return entity;
}

std::shared_ptr<Topic> TopicResultSubType::topic() const
{
    return relatedObject<Topic>("topic");
}

void TopicResultSubType::setTopic(const std::shared_ptr<Topic>& value)
{
    setObjectForKey("topic", value);
}

std::shared_ptr<ResultSubType> TopicResultSubType::resultSubType() const
{
    return relatedObject<ResultSubType>("resultSubType");
}

void TopicResultSubType::setResultSubType(const std::shared_ptr<ResultSubType>& value)
{
    setObjectForKey("resultSubType", value);
}

} // namespace quorvane
