#pragma once
// A learner's progress through one story scene: its status and how often
// the learner played it.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/names/ScreenNames.h"

namespace quorvane {

class Scene;
class Student;

class StudentScene : public ManagedRecord<StudentScene> {
public:
    static constexpr const char* kEntityName = "StudentScene";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> status{"status"};
        static constexpr AttributeKey<std::int32_t> attempts{"attempts"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey scene{"scene"};
        static constexpr RelationshipKey student{"student"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> status() const { return valueOf(Attributes::status); }
    void setStatus(std::optional<std::string> value) { setValueOf(Attributes::status, std::move(value)); }
    std::optional<std::int32_t> attempts() const { return valueOf(Attributes::attempts); }
    void setAttempts(std::optional<std::int32_t> value) { setValueOf(Attributes::attempts, std::move(value)); }
    std::shared_ptr<Scene> scene() const;
    void setScene(const std::shared_ptr<Scene>& value);
    std::shared_ptr<Student> student() const;
    void setStudent(const std::shared_ptr<Student>& value);

    // The scene type of a board round.
    static constexpr const char* kBoardSceneType = ScreenNames::VortleScene;

    // Creates the learner's rows, one per scene in story order, in the default
    // context; does not save.
    static void bootstrapForStudent(std::int32_t studentId);
    // Creates one row per given scene, in list order, numbered after every
    // saved and unsaved row; does not save.
    static void bootstrapScenesFor(const std::shared_ptr<Student>& student,
                                   const std::vector<std::shared_ptr<Scene>>& scenes, const Context& context);
    // Every scene's row for each of many new learners, numbered from one
    // answer; does not save.
    static void bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students, const Context& context);
    // The learner's current scene: the first unfinished one in story order,
    // else the last one of the story, else null.
    static std::shared_ptr<StudentScene> getCurrentSceneFor(std::int32_t studentId, const Context& context);
    // The learner's board-scene rows before the current scene, in story order.
    static std::vector<std::shared_ptr<StudentScene>> getPreviousScenesFor(std::int32_t studentId);
    // The learner's board-scene rows before the current scene in the current
    // scene's world, in story order.
    static std::vector<std::shared_ptr<StudentScene>> getPreviousScenesFromSameWorldFor(std::int32_t studentId);
    // The villains of the learner's board scenes before the current scene, in
    // story order.
    static std::vector<std::string> getPreviousRuveduzsFor(std::int32_t studentId);
    // The same within the current scene's world; empty before a world's first
    // board.
    static std::vector<std::string> getPreviousRuveduzsFromSameWorldFor(std::int32_t studentId);
    // The villain of each board-scene row's level, in list order; rows of
    // other scenes, and levels without a villain, give none. Empty while no
    // level table is installed.
    static std::vector<std::string> getRuveduzNamesFrom(const std::vector<std::shared_ptr<StudentScene>>& rows);
    // The learner's row of a scene, or none.
    static std::shared_ptr<StudentScene> findFor(std::int32_t studentId, const std::string& sceneName);
    // Sets the status of the learner's row of the named scene and saves, at
    // once on the main-queue context; an unknown name changes nothing (the
    // save still runs).
    static void updateStatusFor(std::int32_t studentId, const std::string& sceneName, const std::string& status);
    // Puts every row of the learner back to "NOT_STARTED" (attempts stay) and
    // saves, at once on the default context.
    static void resetStoryProgress(std::int32_t studentId);
    // The sum of attempts over the learner's rows of scenes of that type; 0
    // when there are none.
    static std::int32_t fetchCountOfAttemptsFor(std::int32_t studentId, const std::string& sceneType);
    // The sum of attempts over all the learner's rows: the board rounds the
    // learner has ended. A round counts on the story scene current at its
    // end, which for practice is often a cut-scene, not a board.
    static std::int32_t fetchCountOfAttemptsFor(std::int32_t studentId);

    // Always true for a scene that is not a board; a board is complete once
    // the learner's candy total reaches its level's target (never while no
    // level table is installed).
    bool isComplete() const;
};

} // namespace quorvane
