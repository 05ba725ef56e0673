#pragma once
// The base of the story frames that run their own engine script on the
// scene's characters (attacks on a victim, collisions, impacts, scripted
// battles) and end it with exitIfDone at the script's last step. Owned by
// the story scene for its frame; the running actions keep it alive.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Point.h"
#include "platform/engine/Size.h"
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class Character;
class Node;

class BaseScriptedExecutor : public BaseExecutor {
public:
    static constexpr std::int64_t MoveActionTag = 100;

    bool reportsEnd() const override { return true; }
    // Ends the frame once; later calls do nothing.
    void exitIfDone();

protected:
    // A frame that cannot play (a character is missing) ends on the next tick.
    void endOnNextTick();
    // This executor, held by the calls of its script.
    template <class T>
    std::shared_ptr<T> self()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    static void stopGridMove(const std::shared_ptr<Character>& character);
    // The size of the character's bounding box now (its skeleton's, for a skeleton).
    static Size boxOf(const Character& character);
    // The content point of a cell of the story land; the origin without a land.
    Point cellPoint(int column, int row) const;

private:
    bool done = false;
};

} // namespace quorvane
