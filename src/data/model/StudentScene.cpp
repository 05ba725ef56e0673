/*
 * Maps a learner's per-scene progress rows onto the store and answers story questions from them.
 * Creation fetches scenes by sequence and numbers rows after every saved and unsaved id. The
 * current scene, found by sequence and status, anchors the previous-scene queries, whose board
 * rows are turned into villain names through the installed level table. Completion and villain
 * naming both depend on that table. Status updates and resets save at once, while creation leaves
 * saving to the caller.
 */
#include "data/model/StudentScene.h"

#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/services/LevelTable.h"

namespace quorvane {

EntityDescription StudentScene::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentScene>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::status);
    entity.addAttribute(Attributes::attempts);
    entity.addToOne(Relationships::scene.name, "Scene");
    entity.addToOne(Relationships::student.name, "Student");
    return entity;
}

std::shared_ptr<Scene> StudentScene::scene() const
{
    return relatedObject<Scene>(Relationships::scene.name);
}

void StudentScene::setScene(const std::shared_ptr<Scene>& value)
{
    setObjectForKey(Relationships::scene.name, value);
}

std::shared_ptr<Student> StudentScene::student() const
{
    return relatedObject<Student>(Relationships::student.name);
}

void StudentScene::setStudent(const std::shared_ptr<Student>& value)
{
    setObjectForKey(Relationships::student.name, value);
}

void StudentScene::bootstrapForStudent(std::int32_t studentId)
{
    const Context context = defaultContext();
    const auto student = Student::findByEntityId(studentId, context);
    // All scenes, ordered by story sequence.
    const auto scenes =
        Scene::fetchWithPredicate(std::nullopt, SortDescriptor(key(Scene::Attributes::sequence)), context, 0);
    // If no learner has that id, the rows are built with a null student.
    bootstrapScenesFor(student, scenes, context);
}

void StudentScene::bootstrapScenesFor(const std::shared_ptr<Student>& student,
                                      const std::vector<std::shared_ptr<Scene>>& scenes, const Context& context)
{
    // After unsaved rows too: a migration adds several learners' rows before
    // it saves.
    const std::int32_t first = nextEntityIdAfterPendingInContext(context);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        auto row = createManagedObjectInContext(context);
        if (!row) {
            // Stops at the first failed creation, leaving the rows already made in the context.
            return;
        }
        row->setStudent(student);
        // Ids run consecutively from first in list order: with first 41 and three scenes, the rows
        // get 41, 42 and 43.
        row->setEntityId(first + static_cast<std::int32_t>(i));
        row->setStatus(RecordStatus::NOT_STARTED);
        row->setScene(scenes[i]);
        row->setAttempts(0);
    }
}

void StudentScene::bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students, const Context& context)
{
    // Scenes are fetched once and reused for every learner.
    const auto scenes =
        Scene::fetchWithPredicate(std::nullopt, SortDescriptor(key(Scene::Attributes::sequence)), context, 0);
    // One counter runs across all learners: two learners and three scenes starting at 100 give ids
    // 100 to 105, learner by learner.
    std::int32_t next = nextEntityIdAfterPendingInContext(context);
    for (const auto& student : students) {
        for (const auto& scene : scenes) {
            auto row = createManagedObjectInContext(context);
            if (!row) {
                return;
            }
            row->setStudent(student);
            row->setEntityId(next++);
            row->setStatus(RecordStatus::NOT_STARTED);
            row->setScene(scene);
            row->setAttempts(0);
        }
    }
}

std::shared_ptr<StudentScene> StudentScene::getCurrentSceneFor(std::int32_t studentId, const Context& context)
{
    // First pass: the learner's rows still NOT_STARTED or IN_PROGRESS, ascending by scene
    // sequence, taking the first. If sequence 2 is IN_PROGRESS and 3 is NOT_STARTED, the row at 2
    // wins.
    const auto unfinished =
        fetchWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId
                               && key(Attributes::status).in({RecordStatus::NOT_STARTED, RecordStatus::IN_PROGRESS}),
                           SortDescriptor(key(Relationships::scene, Scene::Attributes::sequence), true), context, 1);
    if (!unfinished.empty()) {
        return unfinished.front();
    }
    // Second pass, reached only when no row has those statuses: descending order makes the first
    // row the story's last scene.
    const auto last =
        fetchWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId,
                           SortDescriptor(key(Relationships::scene, Scene::Attributes::sequence), false), context, 1);
    return last.empty() ? nullptr : last.front();
}

std::vector<std::shared_ptr<StudentScene>> StudentScene::getPreviousScenesFor(std::int32_t studentId)
{
    const Context context = defaultContext();
    const auto current = getCurrentSceneFor(studentId, context);
    // No current row, or a row without a scene, leaves no sequence to compare against, so the
    // answer is empty.
    const auto scene = current ? current->scene() : nullptr;
    if (!scene) {
        return {};
    }
    // Strictly earlier board scenes: with the current scene at sequence 7, boards at 2 and 5 come
    // back in that order, and a board at 7 does not.
    return fetchWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId
                                  && key(Relationships::scene, Scene::Attributes::type) == kBoardSceneType
                                  && key(Relationships::scene, Scene::Attributes::sequence) < scene->sequence(),
                              SortDescriptor(key(Relationships::scene, Scene::Attributes::sequence), true), context, 0);
}

std::vector<std::shared_ptr<StudentScene>> StudentScene::getPreviousScenesFromSameWorldFor(std::int32_t studentId)
{
    const Context context = defaultContext();
    const auto current = getCurrentSceneFor(studentId, context);
    const auto scene = current ? current->scene() : nullptr;
    if (!scene) {
        return {};
    }
    // The same query, narrowed to scenes whose world equals the current scene's world.
    return fetchWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId
                                  && key(Relationships::scene, Scene::Attributes::type) == kBoardSceneType
                                  && key(Relationships::scene, Scene::Attributes::sequence) < scene->sequence()
                                  && key(Relationships::scene, Scene::Attributes::world) == scene->world(),
                              SortDescriptor(key(Relationships::scene, Scene::Attributes::sequence), true), context, 0);
}

std::vector<std::string> StudentScene::getPreviousRuveduzsFor(std::int32_t studentId)
{
    return getRuveduzNamesFrom(getPreviousScenesFor(studentId));
}

std::vector<std::string> StudentScene::getPreviousRuveduzsFromSameWorldFor(std::int32_t studentId)
{
    return getRuveduzNamesFrom(getPreviousScenesFromSameWorldFor(studentId));
}

std::vector<std::string> StudentScene::getRuveduzNamesFrom(const std::vector<std::shared_ptr<StudentScene>>& rows)
{
    std::vector<std::string> names;
    // Without a table no strategy can be looked up, so the error is logged once and the list stays
    // empty.
    const auto table = LevelTable::slot.get();
    if (!table) {
        spdlog::error("No level table is installed: no villains to name");
        return names;
    }
    for (const auto& row : rows) {
        const auto scene = row ? row->scene() : nullptr;
        // Null rows, rows without a scene and non-board rows are skipped.
        if (!scene || scene->type() != kBoardSceneType) {
            continue;
        }
        // The strategy is looked up for the row itself; a level with no villain adds nothing, so
        // no gap appears in the list.
        if (auto name = table->findStrategyFor(*row).ruveduzCharacter) {
            names.push_back(std::move(*name));
        }
    }
    return names;
}

std::shared_ptr<StudentScene> StudentScene::findFor(std::int32_t studentId, const std::string& sceneName)
{
    const Context context = CoreDataStore::mainQueueContext();
    std::shared_ptr<StudentScene> row;
    // Captures by reference, which relies on the wait: row is filled before it is returned.
    context->performBlockAndWait([&] {
        row = fetchUniqueWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId
                                           && key(Relationships::scene, Scene::Attributes::name) == sceneName,
                                       context);
    });
    return row;
}

void StudentScene::updateStatusFor(std::int32_t studentId, const std::string& sceneName, const std::string& status)
{
    const Context context = CoreDataStore::mainQueueContext();
    context->performBlockAndWait([&] {
        // The status string is stored as given, without being checked against the known statuses.
        if (auto row = fetchUniqueWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId
                                                    && key(Relationships::scene, Scene::Attributes::name) == sceneName,
                                                context)) {
            row->setStatus(status);
        }
        context->save();
    });
}

void StudentScene::resetStoryProgress(std::int32_t studentId)
{
    const Context context = defaultContext();
    context->performBlockAndWait([&] {
        // Every row of the learner, unsorted, since only the status changes.
        const auto rows = fetchWithPredicate(key(Relationships::student, Student::kEntityIdAttribute) == studentId,
                                             std::optional<SortDescriptor>(), context, 0);
        for (const auto& row : rows) {
            row->setStatus(RecordStatus::NOT_STARTED);
        }
        context->save();
        // Logs how many rows were reset, counting rows that were already NOT_STARTED.
        spdlog::info("########Total scenes updated: {}", rows.size());
    });
}

std::int32_t StudentScene::fetchCountOfAttemptsFor(std::int32_t studentId, const std::string& sceneType)
{
    // Sums attempts through the aggregate fetch on the main-queue context, filtered by the
    // learner's id and the scene type.
    const auto sum = fetchAggrigatedValue(Expression::sum(key(Attributes::attempts).path()),
                                          key(Relationships::student, Student::kEntityIdAttribute) == studentId
                                              && key(Relationships::scene, Scene::Attributes::type) == sceneType,
                                          CoreDataStore::mainQueueContext());
    // An absent sum becomes 0; otherwise the integer is narrowed to 32 bits.
    const auto attempts = sum ? static_cast<std::int32_t>(sum->integerValue()) : 0;
    spdlog::info("###########Attempts: {}", attempts);
    return attempts;
}

std::int32_t StudentScene::fetchCountOfAttemptsFor(std::int32_t studentId)
{
    const auto sum = fetchAggrigatedValue(Expression::sum(key(Attributes::attempts).path()),
                                          key(Relationships::student, Student::kEntityIdAttribute) == studentId,
                                          CoreDataStore::mainQueueContext());
    // Same sum without the type filter, so rows of every scene type count.
    return sum ? static_cast<std::int32_t>(sum->integerValue()) : 0;
}

bool StudentScene::isComplete() const
{
    const auto story = scene();
    // Non-board scenes, and rows without a scene, count as complete.
    if (!story || story->type() != kBoardSceneType) {
        return true;
    }
    const auto table = LevelTable::slot.get();
    if (!table) {
        spdlog::error("No level table is installed: board scene {} cannot be completed", story->name().value_or(""));
        // With no table there is no target, so the board stays incomplete.
        return false;
    }
    const auto learner = student();
    // A missing learner or candy total counts as 0 candies.
    const std::int32_t candies = learner ? learner->totalCandies().value_or(0) : 0;
    const std::int32_t target = table->findStrategyFor(*this).totalCandiesToCollect;
    spdlog::info("########Total Candies for student: {} total candies to defeat ruveduz {}", candies, target);
    // Reaching the target is enough: 15 candies against a target of 15 completes the board, and 14
    // does not.
    return candies >= target;
}

} // namespace quorvane
