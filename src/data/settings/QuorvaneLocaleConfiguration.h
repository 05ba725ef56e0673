#pragma once
// The game's one table of localised strings, read from the bundle's UTF-16
// file "Assets/txt/Localizable_<locale>.txt" on first use. A key the table
// lacks is answered as itself, so a missing translation shows its key. The
// locale is the stored choice, else the one the platform names.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace quorvane {

class QuorvaneLocaleConfiguration {
public:
    static constexpr const char* LocaleKey = "_locale_";
    static constexpr const char* ResourceFolder = "Assets/txt";
    static constexpr const char* ResourcePrefix = "Localizable_";
    static constexpr const char* ResourceType = "txt";
    // The locale when the platform's language has no file of its own.
    static constexpr const char* DevelopmentLocale = "en";

    // Created on first call: chooses the locale and loads the table.
    static QuorvaneLocaleConfiguration& sharedConfiguration();
    // Drops the shared instance so the next call builds it again (tests).
    static void resetSharedConfigurationForTesting();

    // The table's text, or the key itself.
    std::string localizedString(const std::string& key) const;
    const std::string& locale() const { return currentLocale; }
    // Stores the new locale and reloads; nothing when it is the current one.
    void setLocale(const std::string& locale);
    // (Re)loads the table for the current locale.
    void loadLocaliedStrings();

    bool multiplayerMode() const { return multiplayer; }
    void setMultiplayerMode(bool mode) { multiplayer = mode; }

    // Lines that are not a comment, blank or of the form "key" = "value";
    // (read by the rule all the same, but likely to show wrong text).
    struct MalformedLines {
        std::size_t count = 0;
        // 1-based; 0 when there is none.
        std::size_t first = 0;
    };

    // The table read from the bytes of a localisation file (UTF-16 with a
    // byte-order mark; big-endian without one). nullopt when the bytes are
    // not UTF-16. `malformed`, when given, counts the lines of another form.
    static std::optional<std::map<std::string, std::string>> parseStrings(const std::string& bytes,
                                                                          MalformedLines* malformed = nullptr);

private:
    QuorvaneLocaleConfiguration();
    // The locale the platform's language names, when the bundle has its file.
    static std::string platformLocalization();

    std::map<std::string, std::string> localizedStrings;
    std::string currentLocale;
    bool multiplayer = false;
};

} // namespace quorvane
