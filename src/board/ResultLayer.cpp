/*
 * Keeps the result screens' registry in one function-local static, made on first call.
 */
#include "board/ResultLayer.h"

namespace quorvane {

Registry<ResultLayer::Factory>& ResultLayer::registry()
{
    static Registry<Factory> screens{"result screen"};
    return screens;
}

} // namespace quorvane
