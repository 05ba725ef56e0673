/*
 * Sizes each new layer to the director's window size when it is constructed; create only wraps
 * that in a shared pointer.
 */
#include "platform/engine/Layer.h"

#include "platform/engine/Director.h"

namespace quorvane {

std::shared_ptr<Layer> Layer::create()
{
    return std::make_shared<Layer>();
}

Layer::Layer()
{
    setContentSize(Director::getSharedInstance().getWinSize());
}

} // namespace quorvane
