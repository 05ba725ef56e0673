/*
 * Builds scene roots whose content size is the director's window size when each is constructed.
 */
#include "platform/engine/SceneNode.h"

#include "platform/engine/Director.h"

namespace quorvane {

std::shared_ptr<SceneNode> SceneNode::create()
{
    return std::make_shared<SceneNode>();
}

SceneNode::SceneNode()
{
    setContentSize(Director::getSharedInstance().getWinSize());
}

} // namespace quorvane
