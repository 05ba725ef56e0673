#include "data/settings/QuorvaneLocaleConfiguration.h"

#include <gtest/gtest.h>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

const std::filesystem::path Fixture =
    std::filesystem::path(QUORVANE_TEST_FIXTURES) / "localization" / "Localizable_fx.txt";

class QuorvaneLocaleConfigurationTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        bundle = temporaryDirectory() / "bundle";
        const auto bytes = FileLocations::readFile(Fixture);
        ASSERT_TRUE(bytes.has_value());
        fixtureBytes = *bytes;
        ASSERT_TRUE(FileLocations::writeFileAtomically(bundle / "Assets/txt/Localizable_fx.txt", fixtureBytes));
        FileLocations::setBundleRoot(bundle);
        UserDefaults::standardUserDefaults().setString(QuorvaneLocaleConfiguration::LocaleKey, "fx");
        QuorvaneLocaleConfiguration::resetSharedConfigurationForTesting();
    }
    void TearDown() override
    {
        QuorvaneLocaleConfiguration::resetSharedConfigurationForTesting();
        TestEnvironment::TearDown();
    }

    QuorvaneLocaleConfiguration& strings() { return QuorvaneLocaleConfiguration::sharedConfiguration(); }

    std::filesystem::path bundle;
    std::string fixtureBytes;
};

TEST_F(QuorvaneLocaleConfigurationTest, ReadsEachLineByTheLineRule)
{
    EXPECT_EQ(strings().locale(), "fx");
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"plain", "Plain text"},
        {"spaced", "a = b"},
        {"quoted", "Say \"hi\""},
        {"newline", "one\ntwo"},
        {"backslashes", "a\\\\b"},
        {"crlf", "Windows line"},
        {"dup", "second"},
        {"empty", ""},
        {"unicode", "Größe ✓ 🍬"},
        {"last", "no line feed at the end"},
        // Defined by no line: answered as the key itself.
        {"onlykey", "onlykey"},
        {"short", "short"},
        {"\"onlykey\"", "\"onlykey\""},
        {"missing", "missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings().localizedString(c.key), c.text) << c.key;
    }
}

TEST_F(QuorvaneLocaleConfigurationTest, ReadsBigEndianText)
{
    std::string bigEndian = fixtureBytes;
    for (std::size_t i = 0; i + 1 < bigEndian.size(); i += 2) {
        std::swap(bigEndian[i], bigEndian[i + 1]);
    }
    const auto table = QuorvaneLocaleConfiguration::parseStrings(bigEndian);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->at("unicode"), "Größe ✓ 🍬");
    EXPECT_EQ(*table, *QuorvaneLocaleConfiguration::parseStrings(fixtureBytes));
}

TEST_F(QuorvaneLocaleConfigurationTest, UndecodableTextDefinesNothing)
{
    EXPECT_FALSE(QuorvaneLocaleConfiguration::parseStrings(fixtureBytes + "x").has_value());
    const std::string loneSurrogate("\xFF\xFE\x00\xD8\x41\x00", 6);
    EXPECT_FALSE(QuorvaneLocaleConfiguration::parseStrings(loneSurrogate).has_value());

    ASSERT_TRUE(FileLocations::writeFileAtomically(bundle / "Assets/txt/Localizable_odd.txt", "abc"));
    strings().setLocale("odd");
    EXPECT_EQ(strings().localizedString("plain"), "plain");
}

TEST_F(QuorvaneLocaleConfigurationTest, ChangingTheLocaleStoresItAndReloads)
{
    EXPECT_EQ(strings().localizedString("plain"), "Plain text");
    strings().setLocale("none");
    EXPECT_EQ(strings().locale(), "none");
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("_locale_"), "none");
    EXPECT_EQ(strings().localizedString("plain"), "plain");

    // The same locale again neither stores nor reloads.
    strings().setLocale("fx");
    UserDefaults::standardUserDefaults().removeObjectForKey("_locale_");
    std::filesystem::remove(bundle / "Assets/txt/Localizable_fx.txt");
    strings().setLocale("fx");
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("_locale_"));
    EXPECT_EQ(strings().localizedString("plain"), "Plain text");
}

TEST_F(QuorvaneLocaleConfigurationTest, ChoosesThePlatformLocaleWhenNoneIsStored)
{
    UserDefaults::standardUserDefaults().removeObjectForKey("_locale_");
    FileLocations::setBundleRoot(QUORVANE_TEST_BUNDLE);
    QuorvaneLocaleConfiguration::resetSharedConfigurationForTesting();
    // The shipped English table is the fallback of every language without one.
    EXPECT_EQ(strings().locale(), "en");
    EXPECT_EQ(strings().localizedString("localization"), "en");
    EXPECT_EQ(strings().localizedString("Resume"), "Resume");
}

} // namespace
} // namespace quorvane
