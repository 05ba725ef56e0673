// Every picture and sound a screen asks for is in the built bundle: each
// registered screen, and the home screen of a learner in each world, is
// opened as the game opens it and run a few seconds on the manual clock
// while the log is caught. The texture cache, the tile-map reader, the
// skeleton loader and the audio engine each log one line for a file they
// cannot find; any such line fails the census with its screen and the file
// asked for, so a renamed or forgotten piece of art or sound shows up before
// a child meets a blank sprite or a silent button.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "menus/Home.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/KeyPath.h"
#include "shell/effects/Weather.h"
#include "shell/screens/ScreenRegistry.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

// Past the settling, so sounds and art that come on a timer (a voice after
// the fade-in, a hint, a looping effect) are asked for too.
constexpr double kListenSeconds = 3.0;
// Enough seeds for the weather to come up snowy or rainy.
constexpr std::uint32_t kWeatherSeeds = 30;

// The log lines of a file that could not be had, as the texture cache, the
// tile-map reader, the image decoder and the audio engine write them: the
// file's name follows `prefix` and ends where `end` begins (the line's end
// when empty).
struct MissingFileLine {
    const char* prefix;
    const char* end;
};

constexpr MissingFileLine kMissingFileLines[] = {
    {"Texture not loaded, file missing or unreadable: ", ""},
    {"Tile map not found: ", ""},
    {"Image file not found: ", ""},
    {"Cannot load the skeleton \"", "\" (atlas"},
    {"Audio: no sound file ", " (looked for "},
    {"Audio: no music file ", " (looked for "},
    {"Audio: cannot play the sound ", ": it cannot be decoded"},
    {"Audio: cannot play the music ", ": it cannot be decoded"},
};

// The file a log line says is missing or broken, if it says so.
std::optional<std::string> missingFileIn(const std::string& line)
{
    for (const MissingFileLine& form : kMissingFileLines) {
        const std::size_t at = line.find(form.prefix);
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t from = at + std::string(form.prefix).size();
        const std::size_t to = *form.end == '\0' ? std::string::npos : line.find(form.end, from);
        std::string file = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
        // The audio engine names the resolved file; the bundle's part says it all.
        const std::string root = FileLocations::bundleRoot().string() + "/";
        if (file.rfind(root, 0) == 0) {
            file.erase(0, root.size());
        }
        return file;
    }
    return std::nullopt;
}

class AssetCensusTest : public ScreenCensus {
protected:
    // Opens the screen on a fresh world, runs it, and files each missing
    // file under `label`; `prepare` readies the world before the opening.
    template <typename Prepare>
    void survey(const std::string& label, const std::string& screen, Prepare prepare)
    {
        SCOPED_TRACE(label);
        startOver();
        prepare();
        const test::LogCapture log;
        if (!open(screen)) {
            ADD_FAILURE() << label << " does not open";
            return;
        }
        step(kListenSeconds);
        ++visited;
        for (const std::string& line : log.lines()) {
            if (auto file = missingFileIn(line)) {
                missing[label].insert(*file);
            }
        }
    }

    // Finishes every scene of the logged-in learner before the first one in
    // `world`, so that scene is the learner's current one.
    void placeLearnerIn(const std::string& world)
    {
        const auto learner = Session::getSharedInstance().getLoggedInStudentId();
        ASSERT_TRUE(learner.has_value());
        const StudentScene::Context context = StudentScene::defaultContext();
        const auto rows = StudentScene::fetchWithPredicate(
            key(StudentScene::Relationships::student, Student::kEntityIdAttribute)
                == static_cast<std::int32_t>(*learner),
            SortDescriptor(key(StudentScene::Relationships::scene, Scene::Attributes::sequence), true), context, 0);
        bool reached = false;
        for (const auto& row : rows) {
            const auto scene = row->scene();
            if (scene && scene->world() == world) {
                reached = true;
                break;
            }
            row->setStatus(std::string(RecordStatus::COMPLETED));
        }
        ASSERT_TRUE(reached) << "no scene of the story is in the world " << world;
        ASSERT_TRUE(context->save());
    }

    std::size_t visited = 0;
    // Missing files by the screen that asked for them.
    std::map<std::string, std::set<std::string>> missing;
};

TEST_F(AssetCensusTest, NoScreenAsksForAPictureOrSoundTheBundleLacks)
{
    const std::vector<std::string> screens = ScreenRegistry::registry.names();
    ASSERT_FALSE(screens.empty());
    for (const std::string& screen : screens) {
        survey(screen, screen, [] {});
    }
    // The home screen dresses itself in the world of the learner's current scene.
    for (const char* world : {"Monster", "Magic"}) {
        survey(std::string(Home::ScreenName) + " in the " + world + " world", Home::ScreenName,
               [this, world] { placeLearnerIn(world); });
    }

    // Snow and rain lay a cloud deck over the backdrop, and only the draw says
    // when: the story's first scene is surveyed again under the first seed
    // that brings either.
    const std::string story = "DextraCaptureScene";
    std::optional<std::uint32_t> wetSeed;
    for (std::uint32_t seed = 1; seed <= kWeatherSeeds && !wetSeed; ++seed) {
        startOver();
        QuorvaneRandom::getSharedInstance().seed(seed);
        if (open(story) && director().getRunningScene()->getChildByName(Weather::OvercastName, true)) {
            wetSeed = seed;
        }
    }
    ASSERT_TRUE(wetSeed.has_value()) << "no seed brought snow or rain";
    survey(story + " under snow or rain", story, [seed = *wetSeed] { QuorvaneRandom::getSharedInstance().seed(seed); });

    std::size_t count = 0;
    std::ostringstream list;
    for (const auto& [label, files] : missing) {
        for (const std::string& file : files) {
            list << "\n  " << label << ": " << file;
            ++count;
        }
    }
    std::cout << "Asset census: " << visited << " screens visited, " << count << " missing files\n";
    EXPECT_EQ(count, 0U) << count << " pictures and sounds asked for are not in the bundle:" << list.str();
}

} // namespace
} // namespace quorvane
