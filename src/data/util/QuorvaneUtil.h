#pragma once
// Small services used all over the game: the screen unit from which font and
// widget sizes follow, device checks, the hints switch, documents paths, text
// splitting and trimming, number formatting, the shake and inflate-deflate
// effects, calling back a target, resource suffixes, copying a board grid and
// the product name. One shared instance without state.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/names/EventNames.h"
#include "data/twoplayer/GridCellInfo.h"
#include "data/util/ActionDescription.h"

namespace quorvane {

class QuorvaneUtil {
public:
    static constexpr const char* AppName = "Numblewick";
    static constexpr int TabletScreenUnit = 96;
    static constexpr int TripleDensityPhoneScreenUnit = 57;
    static constexpr int PhoneScreenUnit = 48;
    static constexpr double TripleDensityContentScale = 3.0;
    static constexpr int FormattedFractionDigits = 2;
    static constexpr const char* Ellipsis = "...";
    static constexpr const char* HintsCategory = kSetupCategory;
    static constexpr const char* HintsEnabledAction = "HintsEnabled";
    static constexpr const char* HintsDisabledAction = "HintsDisabled";
    static constexpr const char* HintsToggledAction = "HintsToggled";

    static QuorvaneUtil& getSharedInstance();

    bool isIpad() const;
    // Points per size unit: 96 on a tablet, 57 on a triple-density phone,
    // 48 on other phones.
    int _screenUnit() const;
    // (screen unit x size) truncated, then made even toward zero.
    int unitToFontSize(double units) const;
    int unitToPixelSize(double units) const;
    // Content size and pixels are the same measure here.
    int pixelToContentSize(int pixels) const { return pixels; }
    int contentSize2pixels(int contentSize) const { return contentSize; }
    double getOutlineMultiplicationFactor() const;
    // Whether the local time zone is "Europe/London" or "GB".
    bool isGB() const;

    // The learner's hints switch when set, else the remote setting (which
    // also reports "Setup" / "HintsEnabled" or "HintsDisabled").
    bool isHintsEnabled() const;
    void toggleHintsEnabled();

    // The documents folder's path with `relativePath` appended unchanged
    // (callers start it with "/").
    std::string getDocumentsDirectoryPathFor(const std::string& relativePath) const;
    std::string getDocumentsDirectoryURLFor(const std::string& relativePath) const;
    // "/<folder of relativePath>/<file name of fullPath with .png>".
    std::string convertRelativeWebpToPngPath(const std::string& relativePath, const std::string& fullPath) const;
    // The engine's resource search order without its last entry, each entry
    // prefixed with "-", then the empty suffix.
    std::vector<std::string> getValidAllSuffixes(const std::vector<std::string>& searchOrder) const;

    std::string extractStringFrom(const std::string& text) const;
    long long extractNumberFrom(const std::string& text) const;
    // The text before the first decimal digit and the value of the digits
    // that follow (0 when there are none).
    std::pair<std::string, long long> splitStringIntoTextAndNumber(const std::string& text) const;
    // Longer than `length` characters: its first length - 3 and "...".
    std::string trim(const std::string& text, int length) const;

    // At most two fraction digits, rounded away from zero, no trailing zeros.
    std::string formattedDoubleString(double value) const;
    double formattedDouble(double value) const;

    // Seven rotations over d / 2 that end at the starting angle.
    ActionDescription buildShakeSequence(double duration) const;
    // Scale up, shake, scale back over d.
    ActionDescription buildInflateDeflateSequence(double duration) const;

    // Calls back a target kept with its operation, with up to two objects;
    // nothing happens without a target.
    void executeFunctionFor(const std::function<void()>& callback) const
    {
        if (callback) {
            callback();
        }
    }
    template <class Target, class Selector, class... Objects>
    void executeFunctionFor(Target* target, Selector selector, Objects&&... objects) const
    {
        static_assert(sizeof...(Objects) <= 2, "a call-back takes at most two objects");
        if (target) {
            std::invoke(selector, target, std::forward<Objects>(objects)...);
        }
    }
    template <class Target, class Selector, class... Objects>
    void executeFunctionFor(const std::shared_ptr<Target>& target, Selector selector, Objects&&... objects) const
    {
        executeFunctionFor(target.get(), selector, std::forward<Objects>(objects)...);
    }
    template <class Target, class Selector, class... Objects>
    void executeFunctionFor(const std::weak_ptr<Target>& target, Selector selector, Objects&&... objects) const
    {
        executeFunctionFor(target.lock(), selector, std::forward<Objects>(objects)...);
    }

    // Copies all 36 cells as whole records.
    void copyGrid(const GridCellInfoGrid& source, GridCellInfoGrid& destination) const;

    std::string getAppName() const { return AppName; }
};

} // namespace quorvane
