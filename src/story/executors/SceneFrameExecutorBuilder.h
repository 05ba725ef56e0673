#pragma once
// Executors by frame type: a frame's type followed by "Executor" names the
// executor class, registered here at start-up (registerStory). Each frame
// gets a new executor. One shared instance, main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quorvane {

class FrameData;
class SceneFrameExecutor;
class StoryScene;

class SceneFrameExecutorBuilder {
public:
    using Factory = std::function<std::shared_ptr<SceneFrameExecutor>()>;
    static constexpr const char* ExecutorSuffix = "Executor";

    static SceneFrameExecutorBuilder& getSharedInstance();

    // Replaces an earlier factory of the class name ("TimeDelayExecutor").
    void registerExecutor(const std::string& executorClass, Factory factory);
    void removeExecutor(const std::string& executorClass);
    bool hasExecutor(const std::string& executorClass) const;
    // A new executor for the frame's type; nullptr for a type nobody registered.
    std::shared_ptr<SceneFrameExecutor> buildFor(const StoryScene* scene, const FrameData& frameData) const;

private:
    std::map<std::string, Factory> factories;
};

} // namespace quorvane
