/*
 * Tests for QuorvaneLocaleConfiguration. Strings come from Assets/txt/Localizable_<locale>.txt
 * under the bundle root, and the locale is kept in UserDefaults. SetUp copies the fixture file
 * into a temporary bundle, stores "fx" as the locale and resets the shared instance, so the next
 * sharedConfiguration() loads the fixture. parseStrings is tested on its own for byte order and
 * undecodable input. A log capture checks that a bad file produces exactly one line that names it.
 */
#include "data/settings/QuorvaneLocaleConfiguration.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

// QUORVANE_TEST_FIXTURES is a path the build supplies.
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
        // The locale is stored and the file written before the reset, so the reload that follows
        // picks the fixture.
        UserDefaults::standardUserDefaults().setString(QuorvaneLocaleConfiguration::LocaleKey, "fx");
        QuorvaneLocaleConfiguration::resetSharedConfigurationForTesting();
    }
    void TearDown() override
    {
        // Resetting again keeps the temporary bundle's table from staying loaded into later tests.
        QuorvaneLocaleConfiguration::resetSharedConfigurationForTesting();
        TestEnvironment::TearDown();
    }

    QuorvaneLocaleConfiguration& strings() { return QuorvaneLocaleConfiguration::sharedConfiguration(); }

    std::filesystem::path bundle;
    // The raw fixture bytes are kept so tests can build altered inputs from them: byte-swapped,
    // lengthened, or written under another locale.
    std::string fixtureBytes;
};

TEST_F(QuorvaneLocaleConfigurationTest, ReadsEachLineByTheLineRule)
{
    EXPECT_EQ(strings().locale(), "fx");
    struct Case {
        const char* key;
        const char* text;
    };
    // The "dup" key is defined twice, and the later definition wins. Keys that no well-formed line
    // defines come back unchanged, quotes included.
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
    // Swapping each pair of bytes reverses the order of every two-byte unit, so the parse must
    // give the same table as the original.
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
    // One byte more makes the length odd, so the input can't be split into two-byte units and
    // nothing is returned.
    EXPECT_FALSE(QuorvaneLocaleConfiguration::parseStrings(fixtureBytes + "x").has_value());
    const std::string loneSurrogate("\xFF\xFE\x00\xD8\x41\x00", 6);
    EXPECT_FALSE(QuorvaneLocaleConfiguration::parseStrings(loneSurrogate).has_value());

    // A locale whose file can't be decoded loads no strings, so every key comes back as itself.
    ASSERT_TRUE(FileLocations::writeFileAtomically(bundle / "Assets/txt/Localizable_odd.txt", "abc"));
    strings().setLocale("odd");
    EXPECT_EQ(strings().localizedString("plain"), "plain");
}

// A garbage strings file used to load without a word, every text then
// showing wrongly.
TEST_F(QuorvaneLocaleConfigurationTest, AStringsFileOfAnotherFormIsNamedInOneLogLine)
{
    const auto shipped =
        FileLocations::readFile(ScopedTestEnvironment::defaultBundleRoot() / "Assets/txt/Localizable_en.txt");
    ASSERT_TRUE(shipped);
    std::string noise;
    // The fixed seed makes the noise the same on every run.
    std::uint32_t state = 12345;
    for (int i = 0; i < 4000; ++i) {
        state = state * 1103515245u + 12345u;
        // Lines of printable characters, '=' among them, as UTF-16 units.
        noise += i % 40 == 39 ? '\n' : static_cast<char>(0x20 + (state >> 16) % 0x5F);
        noise += '\0';
    }
    const struct {
        const char* name;
        std::string bytes;
        // What the one line says; nothing is logged when empty.
        std::string said;
    } files[] = {
        {"the game's own English strings", *shipped, ""},
        {"printable noise", "\xFF\xFE" + noise, "are not of the form"},
        {"UTF-8, not UTF-16", "\"Play\" = \"Play\";\n\"Exit\" = \"Exit\";\n", "hold no line"},
        {"an odd number of bytes", "abc", "cannot be read"},
        {"the line-rule fixture", fixtureBytes, "are not of the form"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(FileLocations::writeFileAtomically(bundle / "Assets/txt/Localizable_zz.txt", file.bytes));
        UserDefaults::standardUserDefaults().setString(QuorvaneLocaleConfiguration::LocaleKey, "zz");
        // Each file is written under locale "zz" and the instance is reset, so the next strings()
        // call loads that file.
        QuorvaneLocaleConfiguration::resetSharedConfigurationForTesting();
        // The capture starts before strings(), so it catches the single log line the load writes.
        test::LogCapture log;
        strings();
        const auto lines = log.lines();
        // The shipped English file must load silently and define "Play".
        if (file.said.empty()) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            EXPECT_EQ(strings().localizedString("Play"), "Play");
            continue;
        }
        // A bad file gives exactly one line. It states the problem and names the file, so whoever
        // reads the log can find it.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file.said), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Localizable_zz.txt"), std::string::npos) << "the parent can find the file";
    }
}

TEST_F(QuorvaneLocaleConfigurationTest, ChangingTheLocaleStoresItAndReloads)
{
    // setLocale stores the new locale under "_locale_" and reloads. The locale "none" has no file,
    // so "plain" comes back as its key.
    EXPECT_EQ(strings().localizedString("plain"), "Plain text");
    strings().setLocale("none");
    EXPECT_EQ(strings().locale(), "none");
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("_locale_"), "none");
    EXPECT_EQ(strings().localizedString("plain"), "plain");

    // The same locale again neither stores nor reloads.
    strings().setLocale("fx");
    // Setting "fx" again after removing its stored key and its file changes nothing, which shows
    // that the same locale neither stores nor reloads.
    UserDefaults::standardUserDefaults().removeObjectForKey("_locale_");
    std::filesystem::remove(bundle / "Assets/txt/Localizable_fx.txt");
    strings().setLocale("fx");
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey("_locale_"));
    EXPECT_EQ(strings().localizedString("plain"), "Plain text");
}

TEST_F(QuorvaneLocaleConfigurationTest, ChoosesThePlatformLocaleWhenNoneIsStored)
{
    UserDefaults::standardUserDefaults().removeObjectForKey("_locale_");
    // QUORVANE_TEST_BUNDLE is a bundle root the build supplies, and it holds the shipped English
    // table.
    FileLocations::setBundleRoot(QUORVANE_TEST_BUNDLE);
    QuorvaneLocaleConfiguration::resetSharedConfigurationForTesting();
    // The shipped English table is the fallback of every language without one.
    EXPECT_EQ(strings().locale(), "en");
    EXPECT_EQ(strings().localizedString("localization"), "en");
    EXPECT_EQ(strings().localizedString("Resume"), "Resume");
}

} // namespace
} // namespace quorvane
