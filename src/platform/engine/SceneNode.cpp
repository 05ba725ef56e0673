#include "platform/engine/Scene.h"

#include "platform/engine/Director.h"

namespace quorvane {

std::shared_ptr<Scene> Scene::create()
{
    return std::make_shared<Scene>();
}

Scene::Scene()
{
    setContentSize(Director::getSharedInstance().getWinSize());
}

} // namespace quorvane
