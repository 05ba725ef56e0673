#pragma once
// The fixture of the tests of the shipped story: the shell's fixture (manual
// clock, tablet view, silent audio, font table) over the build's own bundle
// (story files, skeletons, land art, built voices and music), the real
// roster and the story executors, and an object store from the bundle's seed.
// Also reads the scene list and the scenes' frames for the checks.
#include <filesystem>
#include <string>
#include <vector>

#include "characters/CharacterFactory.h"
#include "characters/CharactersRegistration.h"
#include "configuration/json/array.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "data/model/CoreDataStore.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/FileLocations.h"
#include "shell/ShellTest.h"
#include "story/SceneClassRegistry.h"
#include "story/StoryController.h"
#include "story/StoryRegistration.h"
#include "story/executors/SceneFrameExecutorBuilder.h"
#include "story/frames/FrameData.h"
#include "story/frames/FrameDataBuilder.h"
#include "story/frames/FrameValue.h"

namespace quorvane {

class StoryContentTest : public ShellTest {
protected:
    struct SceneRow {
        std::string name;
        std::string type;
    };

    static constexpr const char* kStorySceneType = "StoryScene";

    void SetUp() override
    {
        ShellTest::SetUp();
        FileLocations::setBundleRoot(QUORVANE_TEST_BUNDLE);
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        StoryController::getSharedInstance().resetForTesting();
        CharactersRegistration::registerAll();
        StoryRegistration::registerStoryExecutors();
    }

    void TearDown() override
    {
        SceneClassRegistry::removeAll();
        CharacterFactory::registry.clear();
        StoryController::getSharedInstance().resetForTesting();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        ShellTest::TearDown();
    }

    static std::filesystem::path builtBundle() { return QUORVANE_TEST_BUNDLE; }

    // The rows of the built scene list, in story order.
    static std::vector<SceneRow> sceneRows()
    {
        std::vector<SceneRow> rows;
        for (const auto& [name, type] : StoryRegistration::readSceneListRows()) {
            rows.push_back({name, type});
        }
        return rows;
    }

    static std::vector<std::string> storySceneNames()
    {
        std::vector<std::string> names;
        for (const SceneRow& row : sceneRows()) {
            if (row.type == kStorySceneType) {
                names.push_back(row.name);
            }
        }
        return names;
    }

    static std::vector<FrameData> framesOf(const std::string& sceneName)
    {
        return FrameDataBuilder::getSharedInstance().buildForSceneName(sceneName);
    }

    // The frame's string value of the key, empty when absent.
    static std::string text(const FrameData& frame, const std::string& key)
    {
        const json::value* value = frame.find(key);
        return value ? FrameValue::toString(*value).value_or("") : "";
    }
};

} // namespace quorvane
