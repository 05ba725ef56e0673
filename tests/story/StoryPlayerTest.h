/*
 * Builds each story test's world in a fixed order. A seed store file is written into the bundle
 * and the default store is bootstrapped after it, then a main-queue context is taken on that
 * store. Registry factories push into the fixture's own vectors, so a test reads back what the
 * code under test asked for. Helpers use that context: one adds a learner with rows chosen by
 * scene index, one reads a row's status back, and one writes frames and pushes a story. TearDown
 * undoes the registrations and ends the session, then drops the context before resetting the
 * store.
 */
#pragma once
// The fixture of the story controller, player, executor and prompt tests:
// the story fixture plus an object store holding six story scenes (one of a
// type no screen shows), a learner logged in with rows chosen per test,
// stand-in screen classes that record what they were asked for, stand-in
// characters on plain nodes, and the story executors registered. Every
// registry entry is removed after the test.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StoryTest.h"
#include "characters/BaseCharacter.h"
#include "characters/CharacterFactory.h"
#include "data/model/CoreDataStore.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/settings/Session.h"
#include "platform/engine/Layer.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/SortDescriptor.h"
#include "story/SceneClassRegistry.h"
#include "story/StoryCharacterFactory.h"
#include "story/StoryController.h"
#include "story/StoryRegistration.h"
#include "story/StoryScene.h"
#include "story/executors/SceneFrameExecutorBuilder.h"

namespace quorvane {

// A character on a plain node of a known size, remembering its state.
class StandInCharacter : public BaseCharacter {
public:
    // Content size given to every instance's node in the constructor, so positions computed from a
    // character's size can be checked against known numbers.
    static constexpr double kWidth = 60.0;
    static constexpr double kHeight = 90.0;

    // The default state of -1 is what CharacterFactory entries produce, since they call with no
    // argument; StoryCharacterFactory entries pass their int through as the state.
    explicit StandInCharacter(int characterState = -1) : node(Node::create()), state(characterState)
    {
        node->setContentSize(Size{kWidth, kHeight});
    }
    std::shared_ptr<Node> getRootNode() const override { return node; }
    using BaseCharacter::getRootNode;
    // Drops the node, so getRootNode answers null from then on for this character.
    void resetRootNode() override { node.reset(); }
    void onBeforeExit() override
    {
        // Counted before the base handling, so a test can check how many times this character was
        // told it is leaving.
        ++exits;
        BaseCharacter::onBeforeExit();
    }

    std::shared_ptr<Node> node;
    int state;
    int exits = 0;
};

class StoryPlayerTest : public StoryTest {
protected:
    // One seeded Scene. Its type is matched against the scene classes registered in SetUp;
    // NoSuchLayer is not among them.
    struct SceneRow {
        const char* name;
        const char* type;
        int sequence;
    };
    // The story of the tests, in sequence order.
    static constexpr int kCapture = 0;
    static constexpr int kEncounter = 1;
    static constexpr int kBoard = 2;
    static constexpr int kMystery = 3;
    static constexpr int kWorlds = 4;
    static constexpr int kEnd = 5;
    // Entity id of the Student that addLearner creates.
    static constexpr std::int32_t kStudentId = 7;
    // The k-constants index this vector. Sequences rise from 10 to 60 in the same order, so they
    // also index the sequence-sorted fetch in addLearner. Reordering entries or sequences breaks
    // that match.
    inline static const std::vector<SceneRow> kScenes = {
        {"DextraCaptureScene", "StoryScene", 10},
        {"DovuEncountersTikTokScene", "StoryScene", 20},
        {"DovuCollectingCandiesToDefeatTikTokScene", "VortleScene", 30},
        {"MysteryScene", "NoSuchLayer", 40},
        {"ShowWorldsToChooseScene", "MainMenuLayer", 50},
        {StoryController::StoryEndSceneName, "VortleScene", 60},
    };
    // Each name is registered in both character factories in SetUp and removed in TearDown; Portal
    // goes into StoryCharacterFactory only.
    inline static const std::vector<std::string> kStandInClasses = {
        "Dovu", "Dextra", "TikTok", "Shield", "TeleportLight", "DarkMagician", "WhiteMagician", "DarkFly"};

    // The store and alert center are reset and the seed written before the store is bootstrapped
    // and the context taken. The story controller is reset before any registry is filled.
    void SetUp() override
    {
        StoryTest::SetUp();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        buildSeed();
        CoreDataStore& store = CoreDataStore::defaultStore();
        store.bootstrapPersistantStoreIfRequired(false);
        context = CoreDataStore::mainQueueContext();
        StoryController::getSharedInstance().resetForTesting();
        // MapScene gets a builder although no seeded scene has that type.
        for (const char* type : {"StoryScene", "VortleScene", "MainMenuLayer", "MapScene"}) {
            registerStandInScene(type);
        }
        // Board screens come through their own slot. Each request is recorded with its name, mode
        // and instructions flag, then answered with a scene named VortleScene that holds a layer
        // named after the request.
        SceneClassRegistry::boardScene.install([this](const std::string& name, int mode, bool instructions) {
            boardRequests.push_back({name, mode, instructions});
            return standInScene("VortleScene", name);
        });
        for (const std::string& name : kStandInClasses) {
            // name is captured by value so each factory records the name it was registered under;
            // made keeps every character alive in creation order.
            CharacterFactory::registry.add(name, [this, name] {
                auto character = std::make_shared<StandInCharacter>();
                made.emplace_back(name, character);
                return character;
            });
            StoryCharacterFactory::registry.add(name, [this, name](int state) {
                auto character = std::make_shared<StandInCharacter>(state);
                made.emplace_back(name, character);
                return character;
            });
        }
        // The int a Portal is asked for is kept as its state, like the other story characters.
        StoryCharacterFactory::registry.add("Portal", [this](int type) {
            auto portal = std::make_shared<StandInCharacter>(type);
            made.emplace_back("Portal", portal);
            return portal;
        });
        // Executors are registered last. TearDown removes eleven of them by name, so an executor
        // registered here but missing from that list stays in the registry for later tests.
        StoryRegistration::registerStoryExecutors();
    }

    void TearDown() override
    {
        for (const std::string& name : kStandInClasses) {
            StoryCharacterFactory::registry.remove(name);
        }
        StoryCharacterFactory::registry.remove("Portal");
        // CharacterFactory is cleared outright, while StoryCharacterFactory loses only the names
        // added in SetUp.
        CharacterFactory::registry.clear();
        SceneClassRegistry::removeAll();
        for (const char* executor :
             {"SetupExecutor", "TimeDelayExecutor", "WaitForTouchExecutor", "ChangeBackgroundMusicExecutor",
              "PlaySoundExecutor", "ChangeCharacterExecutor", "SendCommandExecutor", "AddLandExecutor",
              "ConsumeCandiesExecutor", "UnlockAchievementExecutor", "ConversationExecutor"}) {
            SceneFrameExecutorBuilder::registry.remove(executor);
        }
        StoryController::getSharedInstance().resetForTesting();
        // The session ends and the context is released before the store reset, and the base
        // fixture is torn down last.
        Session::getSharedInstance().terminateSession();
        context.reset();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        StoryTest::TearDown();
    }

    // A scene named after the class holding a layer named after the scene.
    static std::shared_ptr<SceneNode> standInScene(const std::string& type, const std::string& name)
    {
        auto scene = SceneNode::create();
        scene->setName(type);
        auto layer = Layer::create();
        // Tests and layerName tell which class built a scene by the scene's name, and which story
        // it is by its first child's name.
        layer->setName(name);
        scene->addChild(layer);
        return scene;
    }

    void registerStandInScene(const std::string& type)
    {
        // type is captured by value, since SetUp passes a temporary string built from a literal
        // that is gone before the factory runs.
        SceneClassRegistry::registry.add(type, [type](const std::string& name) { return standInScene(type, name); });
    }

    // Writes the frames of a story scene and shows it over a home screen;
    // answers the story scene layer.
    std::shared_ptr<StoryScene> showStory(const std::string& name, const std::string& frames)
    {
        // Parent folders are created on first use; the file is overwritten on each call, so a
        // second showStory with the same name plays the new frames.
        const auto path = bundle / "Assets/json/storyScenes" / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << frames;
        // Home becomes the root, so the story sits above it on the scene stack.
        director().runWithScene(standInScene("Home", "Home"));
        auto scene = StoryScene::scene(name);
        director().pushScene(scene);
        // The push only takes effect here; until then the running scene is still home.
        director().applyPendingSceneChange();
        // The story layer is the created scene's first child; the cast answers null if that child
        // is not a StoryScene.
        return std::dynamic_pointer_cast<StoryScene>(scene->getChildren().front());
    }

    // The learner, logged in, with a row for each given scene and status.
    void addLearner(const std::vector<std::pair<int, const char*>>& rows, std::int32_t candies = 0)
    {
        auto student = Student::createManagedObjectInContext(context);
        student->setEntityId(kStudentId);
        student->setLogin("learner");
        student->setTotalCandies(candies);
        // Sorted by sequence, so row index i refers to kScenes[i]; at throws for an index past the
        // six seeded scenes.
        const auto scenes =
            Scene::fetchWithPredicate(std::nullopt, SortDescriptor(key(Scene::Attributes::sequence)), context, 0);
        // Row ids start at 1 and rise by one per row: two rows get ids 1 and 2.
        std::int32_t id = 1;
        for (const auto& [index, status] : rows) {
            auto row = StudentScene::createManagedObjectInContext(context);
            row->setEntityId(id++);
            row->setStudent(student);
            row->setScene(scenes.at(static_cast<std::size_t>(index)));
            row->setStatus(std::string(status));
            row->setAttempts(0);
        }
        // A failing ASSERT returns only from this helper, so no session begins while the calling
        // test runs on.
        ASSERT_TRUE(context->save());
        Session::getSharedInstance().beginSessionFor(*student);
    }

    std::string statusOf(int index) const
    {
        // Scans every row and matches by scene name. It answers the first match, an empty string
        // for a row without status, and "(no row)" when no row points at that scene.
        for (const auto& row : StudentScene::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            if (row->scene() && row->scene()->name() == kScenes[static_cast<std::size_t>(index)].name) {
                return row->status().value_or("");
            }
        }
        return "(no row)";
    }

    // The name of the scene's first layer.
    static std::string layerName(const std::shared_ptr<SceneNode>& scene)
    {
        // Empty for a null scene or one with no children.
        return scene && scene->getChildrenCount() > 0 ? scene->getChildren().front()->getName() : "";
    }

    struct BoardRequest {
        std::string name;
        int mode;
        bool instructions;
    };
    // One entry per request to the board slot, in order.
    std::vector<BoardRequest> boardRequests;
    // Every character built through either factory, with the name it was built under.
    std::vector<std::pair<std::string, std::shared_ptr<StandInCharacter>>> made;
    // The main-queue context taken in SetUp; addLearner and statusOf both work through it.
    std::shared_ptr<ManagedObjectContext> context;

private:
    // Writes the seed file with one Scene per kScenes entry, all in world Monster. A failing
    // ASSERT returns from here only, and SetUp then carries on.
    void buildSeed()
    {
        const auto path = bundle / CoreDataStore::kSeedFolder / CoreDataStore::kStoreFileName;
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        ASSERT_TRUE(QuorvaneModel::createEmptyStore(path, &error)) << error;
        auto store = PersistentStore::open(path, QuorvaneModel::model(), PersistentStore::JournalMode::Delete, &error);
        ASSERT_TRUE(store) << error;
        auto seed = ManagedObjectContext::create(store);
        for (std::size_t i = 0; i < kScenes.size(); ++i) {
            auto scene = Scene::createManagedObjectInContext(seed);
            // Ids are i + 1: kCapture gets 1 and kEnd gets 6.
            scene->setEntityId(static_cast<std::int32_t>(i + 1));
            scene->setName(std::string(kScenes[i].name));
            scene->setType(std::string(kScenes[i].type));
            scene->setWorld(std::string("Monster"));
            scene->setSequence(kScenes[i].sequence);
        }
        ASSERT_TRUE(seed->save(&error)) << error;
        // The seed context lets go of the file after saving, before SetUp bootstraps the default
        // store.
        seed->releaseStore();
    }
};

} // namespace quorvane
