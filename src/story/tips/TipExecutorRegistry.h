#pragma once
// The tip executors by the type names of the tips file ("GameConversation"
// makes a GameConversationExecutor). Filled once at start-up by the story's
// registrations; the tips builder asks it for one new executor per frame
// with registry.create(type), nullptr (logged) for an unknown type.
#include <functional>
#include <memory>

#include "platform/foundation/Registry.h"

namespace quorvane {

class TipFrameExecutor;

class TipExecutorRegistry {
public:
    using Factory = std::function<std::shared_ptr<TipFrameExecutor>()>;

    static inline Registry<Factory> registry{"tip executor"};
};

} // namespace quorvane
