#pragma once
// The game's level table: the seventeen levels of the story in order, the
// default level for a scene no level names, and the practice or two-player
// level built from a learner's current level. One shared instance, built on
// first use and never changed; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "board/DefaultSceneStrategy.h"

namespace quorvane {

class StudentScene;

class SceneStrategyResolver {
public:
    // Rounds that are not the story: every one is for this many candies in
    // this many seconds.
    static constexpr std::int32_t PracticeCandiesToCollect = 100;
    static constexpr std::int32_t PracticeTimeInSeconds = 90;
    static constexpr const char* DefeatTargetMessageKey = "#defeatTargetMessage#";
    static constexpr const char* PurposeKey = "##purpose##";

    static SceneStrategyResolver& getSharedInstance();

    const std::vector<std::shared_ptr<const DefaultSceneStrategy>>& strategies() const { return levels; }
    const std::shared_ptr<const DefaultSceneStrategy>& defaultStrategy() const { return fallback; }

    // The first level whose act is the scene's act, else the default level
    // (also for no scene).
    std::shared_ptr<const SceneStrategy> findStrategyFor(const StudentScene* studentScene) const;
    std::shared_ptr<const SceneStrategy> findStrategyFor(const std::shared_ptr<StudentScene>& studentScene) const
    {
        return findStrategyFor(studentScene.get());
    }
    // A new level for a practice or two-player round, in the world of the
    // learner's current level and against its ruveduz. The mode is not
    // looked at.
    std::shared_ptr<const SceneStrategy> findStrategyForMode(std::int32_t mode, std::int32_t studentId) const;

private:
    SceneStrategyResolver();

    std::vector<std::shared_ptr<const DefaultSceneStrategy>> levels;
    std::shared_ptr<const DefaultSceneStrategy> fallback;
};

} // namespace quorvane
