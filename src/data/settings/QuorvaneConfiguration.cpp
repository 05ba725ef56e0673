/*
 * Keeps two sources of settings. One is the string entries of the bundle's property list, from
 * which each service address is built as the base address plus a path. The other is integer tuning
 * values in the user defaults, each with a built-in default. Address getters go through getApiUrl,
 * which re-reads the file on every call, so settingsValues holds the file as last read. Tuning
 * getters store the default the first time a key is missing, then read the stored value back,
 * clamped into int range.
 */
#include "data/settings/QuorvaneConfiguration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <regex>

#include <spdlog/spdlog.h>

#include "data/util/QuorvaneUtil.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane {

namespace {

std::string unescapeXml(std::string text)
{
    // "&amp;" comes last so that text such as "&amp;lt;" becomes "&lt;" rather than "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        // The search resumes one past the replacement, which skips the character just written, so
        // "&amp;amp;" turns into "&amp;" and not "&".
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), plain);
        }
    }
    return text;
}

// The string entries of the property list's top dictionary; other kinds of
// value are not used by the game and are skipped.
std::map<std::string, std::string> readPropertyListStrings(const std::string& text)
{
    // Only a key followed directly by a string value matches, and the value must hold no markup. A
    // repeated key keeps its last value.
    static const std::regex entry(R"(<key>([^<]*)</key>\s*<string>([^<]*)</string>)");
    std::map<std::string, std::string> values;
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
        values[unescapeXml((*it)[1].str())] = unescapeXml((*it)[2].str());
    }
    return values;
}

int clampToInt(std::int64_t value)
{
    // A stored value beyond int saturates at the nearest limit, so 3000000000 reads as 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QuorvaneConfiguration& QuorvaneConfiguration::getSharedInstance()
{
    static QuorvaneConfiguration configuration;
    return configuration;
}

void QuorvaneConfiguration::initialize()
{
    const auto path = Bundle::mainBundle().pathForResource(SettingsResourceName, SettingsResourceType);
    // Without the resource, the values read earlier stay as they were.
    if (!path) {
        return;
    }
    const auto text = FileLocations::readFile(*path);
    if (!text) {
        spdlog::warn("The settings list {} cannot be read", path->string());
        return;
    }
    // Replaces the whole map, so keys no longer in the file are dropped.
    settingsValues = readPropertyListStrings(*text);
}

std::optional<std::string> QuorvaneConfiguration::getApiUrl()
{
    // The file is re-read on each call, so a changed file is picked up by the next address
    // request.
    initialize();
    if (auto found = settingsValues.find(ApiUrlKey); found != settingsValues.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<std::string> QuorvaneConfiguration::postLogsUrl()
{
    return addressFor(LogsUrlKey);
}

std::optional<std::string> QuorvaneConfiguration::getLoginUrl()
{
    return addressFor(LoginUrlKey);
}

std::optional<std::string> QuorvaneConfiguration::getStudentInformationUrl(const std::string& login)
{
    auto address = addressFor(StudentInfoUrlKey);
    if (!address) {
        return std::nullopt;
    }
    std::string lowered = login;
    // The cast through unsigned char keeps tolower defined for bytes above 127. Lowering works
    // byte by byte, so the login "Ana.B" is appended as "ana.b".
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return *address + lowered;
}

int QuorvaneConfiguration::getInt(const std::string& key, int defaultValue)
{
    auto& defaults = UserDefaults::standardUserDefaults();
    // Once written, the key exists, so later reads return the stored value even if the default
    // constant changes.
    if (!defaults.hasKey(key)) {
        setInt(defaultValue, key);
    }
    return clampToInt(defaults.integerForKey(key));
}

void QuorvaneConfiguration::setInt(int value, const std::string& key)
{
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(key, value);
    // Every write is synchronised, including the default that getInt writes.
    defaults.synchronize();
}

int QuorvaneConfiguration::gameTime()
{
    return getInt(GameTimeKey, DefaultGameTime);
}
void QuorvaneConfiguration::setGameTime(int value)
{
    setInt(value, GameTimeKey);
}
int QuorvaneConfiguration::scoreMultiplier()
{
    return getInt(ScoreMultiplierKey, DefaultScoreMultiplier);
}
void QuorvaneConfiguration::setScoreMultiplier(int value)
{
    setInt(value, ScoreMultiplierKey);
}

float QuorvaneConfiguration::scoreToSize()
{
    return static_cast<float>(getInt(ScoreToSizeKey, DefaultScoreToSize)) / 100.0f;
}

void QuorvaneConfiguration::setScoreToSize(double hundredths)
{
    // NaN and infinities leave the stored value unchanged.
    if (!std::isfinite(hundredths)) {
        spdlog::warn("Ignoring a score-to-size value that is not a number");
        return;
    }
    // trunc drops the fraction toward zero, so 7.9 gives 7 and -7.9 gives -7. The clamp keeps the
    // cast in range: 1e12 stores 2147483647.
    const double whole = std::clamp(std::trunc(hundredths), static_cast<double>(std::numeric_limits<int>::min()),
                                    static_cast<double>(std::numeric_limits<int>::max()));
    setInt(static_cast<int>(whole), ScoreToSizeKey);
}

int QuorvaneConfiguration::ruveduzMoveEvery()
{
    return getInt(RuveduzMoveEveryKey, DefaultRuveduzMoveEvery);
}
void QuorvaneConfiguration::setRuveduzMoveEvery(int value)
{
    setInt(value, RuveduzMoveEveryKey);
}
int QuorvaneConfiguration::lastFewSeconds()
{
    return getInt(LastFewSecondsKey, DefaultLastFewSeconds);
}
void QuorvaneConfiguration::setLastFewSeconds(int value)
{
    setInt(value, LastFewSecondsKey);
}
int QuorvaneConfiguration::maxLives()
{
    return getInt(MaxLivesKey, DefaultMaxLives);
}
void QuorvaneConfiguration::setMaxLives(int value)
{
    setInt(value, MaxLivesKey);
}

int QuorvaneConfiguration::gridSize() const
{
    return QuorvaneUtil::getSharedInstance().isIpad() ? TabletGridSize : PhoneGridSize;
}

std::optional<std::string> QuorvaneConfiguration::addressFor(const std::string& pathKey)
{
    // getApiUrl runs first because it refreshes settingsValues, which the path lookup then reads.
    // Both the base address and the path must be present.
    auto base = getApiUrl();
    const auto path = settingsValues.find(pathKey);
    if (!base || path == settingsValues.end()) {
        return std::nullopt;
    }
    return *base + path->second;
}

} // namespace quorvane
