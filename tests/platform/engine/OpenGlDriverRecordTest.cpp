// What a launch remembers of the OpenGL driver: only a recent record naming
// a software rasteriser spares the next launch from loading the driver to
// ask it again, and the record survives the settings file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/sdl/OpenGlDriverRecord.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

// The fixture is TestEnvironment, which the saved-settings test relies on for a fresh
// standardUserDefaults().
class OpenGlDriverRecordTest : public TestEnvironment {};

// kNow is a fixed instant in seconds, so every record's age below is exact; kDay is 86,400
// seconds.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 24 * 60 * 60;

TEST_F(OpenGlDriverRecordTest, OnlyARecentSoftwareRasteriserSparesAsking)
{
    using Record = OpenGlDriverRecord::Record;
    struct Case {
        const char* name;
        std::optional<Record> record;
        bool skips;
    };
    // Six days skips asking but seven days does not, so a record must be younger than a week. A
    // record from the future, one naming a graphics card, or one with an empty name always asks
    // again.
    const Case cases[] = {
        {"never asked", std::nullopt, false},
        {"llvmpipe an hour ago", Record{"llvmpipe (LLVM 15.0.6, 256 bits)", kNow - 3600}, true},
        {"llvmpipe six days ago", Record{"llvmpipe (LLVM 15.0.6, 256 bits)", kNow - 6 * kDay}, true},
        {"llvmpipe a week ago", Record{"llvmpipe (LLVM 15.0.6, 256 bits)", kNow - 7 * kDay}, false},
        {"a graphics card an hour ago", Record{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", kNow - 3600}, false},
        {"llvmpipe tomorrow (the clock was set back)", Record{"llvmpipe", kNow + kDay}, false},
        {"an empty name", Record{"", kNow}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenGlDriverRecord::skipsAsking(c.record, kNow), c.skips);
    }
}

TEST_F(OpenGlDriverRecordTest, TheRecordIsReadBackFromTheSettingsOfTheNextLaunch)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Fresh settings hold no record.
    EXPECT_FALSE(OpenGlDriverRecord::load(defaults));
    OpenGlDriverRecord::save(defaults, {"softpipe", kNow});
    ASSERT_TRUE(defaults.synchronize());

    // The reset drops the settings held in memory, so load has to read back what synchronize
    // wrote, as a new launch would.
    UserDefaults::resetStandardForTesting();
    const auto record = OpenGlDriverRecord::load(UserDefaults::standardUserDefaults());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->renderer, "softpipe");
    EXPECT_EQ(record->checkedAt, kNow);
}

} // namespace
} // namespace quorvane
