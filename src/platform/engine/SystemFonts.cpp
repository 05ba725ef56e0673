/*
 * Finds a font file for a family and style through fontconfig and remembers each answer, misses
 * included, per exact (family, style) pair. A lookup builds a pattern, lets fontconfig fill in
 * configured and default values, and takes its best match. It keeps the match's file only when one
 * of the match's family names equals the one asked for, ignoring ASCII case.
 */
#include "platform/engine/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
bool sameFamily(const std::string& a, const char* b)
{
    const std::string other(b);
    // The length check comes first, so std::equal never reads past the end of the shorter name;
    // "dejavu sans" matches "DejaVu Sans".
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether any family name of the matched font is the one asked for:
// fontconfig always answers with some font, often another family.
// The process's own fontconfig configuration, made on first use and freed
// at exit, so no font lookup leaves memory behind.
class Configuration {
public:
    static FcConfig* get()
    {
        // As a function-local static it is built on the first call and destroyed at process exit,
        // where the destructor frees the configuration and then fontconfig itself.
        static Configuration configuration;
        return configuration.config;
    }
    ~Configuration()
    {
        if (config != nullptr) {
            FcConfigDestroy(config);
        }
        FcFini();
    }

private:
    Configuration() : config(FcInitLoadConfigAndFonts()) {}

    FcConfig* config;
};

bool hasFamily(FcPattern* font, const std::string& family)
{
    FcChar8* name = nullptr;
    // Fontconfig numbers a pattern's family names from 0, and the loop stops at the first index
    // with no value.
    for (int index = 0; FcPatternGetString(font, FC_FAMILY, index, &name) == FcResultMatch; ++index) {
        if (sameFamily(family, reinterpret_cast<const char*>(name))) {
            return true;
        }
    }
    return false;
}
} // namespace

std::optional<std::filesystem::path> SystemFonts::find(const std::string& family, const std::string& style)
{
    const auto key = std::make_pair(family, style);
    const auto known = answers.find(key);
    if (known != answers.end()) {
        return known->second;
    }
    auto answer = match(family, style);
    // A nullopt answer is stored too, so a missing family is asked of fontconfig only once.
    answers.emplace(key, answer);
    return answer;
}

std::optional<std::filesystem::path> SystemFonts::fallback(const std::string& style)
{
    return find(kFallbackFamily, style);
}

std::optional<std::filesystem::path> SystemFonts::match(const std::string& family, const std::string& style)
{
    FcConfig* config = Configuration::get();
    // An empty family, or a configuration that failed to load, gives nullopt without a lookup.
    if (family.empty() || config == nullptr) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return std::nullopt;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty()) {
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    }
    // Both substitutions run before FcFontMatch so the pattern carries the configured and default
    // properties that matching compares.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (font == nullptr) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file;
    FcChar8* path = nullptr;
    // The file string belongs to the matched pattern, so it is copied into the path before that
    // pattern is destroyed.
    if (hasFamily(font, family) && FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) {
        file = std::filesystem::path(reinterpret_cast<const char*>(path));
    }
    FcPatternDestroy(font);
    if (file) {
        spdlog::debug("Font {} {} is {}", family, style, file->string());
    }
    return file;
}

} // namespace quorvane
