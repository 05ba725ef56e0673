#pragma once
// Executors by frame type: a frame's type followed by "Executor" names the
// executor class, added here at start-up (StoryRegistration::registerAll).
// Each frame gets a new executor. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Registry.h"

namespace quorvane {

class FrameData;
class SceneFrameExecutor;

class SceneFrameExecutorBuilder {
public:
    using Factory = std::function<std::shared_ptr<SceneFrameExecutor>()>;
    static constexpr const char* ExecutorSuffix = "Executor";

    // By executor class name ("TimeDelayExecutor").
    static inline Registry<Factory> registry{"frame executor"};

    // A new executor for the frame's type; nullptr (logged) for a type
    // nobody added.
    static std::shared_ptr<SceneFrameExecutor> buildFor(const FrameData& frameData);
};

} // namespace quorvane
