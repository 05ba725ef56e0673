#pragma once
// Finds installed fonts by family and style through fontconfig, as the
// desktop does, so no font path is written into the game. A family that is
// not installed is reported as missing rather than silently swapped for
// fontconfig's nearest match; callers choose their own fallback (the
// DejaVu family, which the game's packages always install). Answers are
// remembered for the life of the process; main thread only.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace quorvane {

class SystemFonts {
public:
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

    // The file of the installed font of that family closest to the style
    // ("Bold", "Bold Oblique"; empty for the regular one); nullopt when no
    // font of the family is installed.
    static std::optional<std::filesystem::path> find(const std::string& family, const std::string& style = {});
    // The fallback family's font of that style; nullopt only when even it is
    // missing.
    static std::optional<std::filesystem::path> fallback(const std::string& style = {});

private:
    static std::optional<std::filesystem::path> match(const std::string& family, const std::string& style);

    static inline std::map<std::pair<std::string, std::string>, std::optional<std::filesystem::path>> answers;
};

} // namespace quorvane
