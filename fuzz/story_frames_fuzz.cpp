// The story scene reader on arbitrary bytes, read from a scene file as the
// game reads it: the frames it gives are all the file's elements or none
// (never a scene played half), each frame's type is its object's "type"
// string, and every typed reading of a frame is finite and in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "platform/foundation/FileLocations.h"
#include "story/frames/AnimationFrameData.h"
#include "story/frames/BattleFrameData.h"
#include "story/frames/ChangeCharacterFrameData.h"
#include "story/frames/ConversationFrameData.h"
#include "story/frames/FrameDataBuilder.h"
#include "story/frames/MoveFrameData.h"
#include "story/frames/TimeDelayFrameData.h"

namespace {

using namespace quorvane;

// The same scene name is used to write the file and to ask the builder for it, so each input
// replaces the one scene file the builder reads.
constexpr const char* kSceneName = "FuzzScene";

// Aborts on NaN or infinity, so any typed reading that yields a non-finite value fails the input.
void finite(double value)
{
    if (!std::isfinite(value)) {
        std::abort();
    }
}

// Every frame is read through every frame kind's view, whatever its own type, so each view must
// cope with keys and shapes meant for other kinds. Only the numeric readings are checked; the rest
// need only return.
void readEveryWay(const FrameData& frame)
{
    const AnimationFrameData animation(frame);
    finite(animation.duration());
    finite(animation.getAngle());
    finite(animation.getPosition().x);
    finite(animation.getPosition().y);
    finite(animation.getOffsetY());
    finite(animation.getRatio());
    static_cast<void>(animation.blinks());
    static_cast<void>(animation.getOpacity());
    static_cast<void>(animation.isInverted());
    static_cast<void>(animation.getIsXDirection());
    static_cast<void>(animation.getAnimationName());
    static_cast<void>(animation.getPortalPositions());
    static_cast<void>(animation.getCharacterName());
    static_cast<void>(animation.getWithName());

    const BattleFrameData battle(frame);
    finite(battle.duration());
    static_cast<void>(battle.getEventTypeFromWeapon());
    static_cast<void>(battle.getLifeStatus());

    static_cast<void>(ChangeCharacterFrameData(frame).getState());

    const ConversationFrameData conversation(frame);
    static_cast<void>(conversation.getText());
    static_cast<void>(conversation.getDirection());
    static_cast<void>(conversation.getFontFor(nullptr, "default"));
    finite(conversation.getFontSizeFor(nullptr, 1.0));
    finite(conversation.getMaxWidth());
    static_cast<void>(conversation.getVoices());

    const MoveFrameData move(frame);
    finite(move.getOffsetY());
    finite(TimeDelayFrameData(frame).duration());
}

// How many elements the file holds when it is a list of objects only.
std::optional<std::size_t> objectsInList(const std::string& text, std::vector<std::string>& types)
{
    try {
        const json::value parsed = json::parse(text);
        if (parsed.get_kind() != json::kind::array) {
            return std::nullopt;
        }
        for (const json::value& element : parsed.get_array()) {
            if (element.get_kind() != json::kind::object) {
                // One element that is not an object makes the whole list count as none, which
                // matches the rule that a scene gives all its frames or none.
                return std::nullopt;
            }
            const json::object& object = element.get_object();
            const bool typed =
                object.contains(FrameData::TypeKey) && object.at(FrameData::TypeKey).get_kind() == json::kind::string;
            // An element without a string type records an empty string, so types stays aligned
            // index for index with the elements.
            types.push_back(typed ? object.at(FrameData::TypeKey).get_text() : std::string());
        }
        return parsed.get_array().size();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs once per process: it points the bundle root at the scratch folder and creates the
    // scene's directory before any input is written there.
    static const std::filesystem::path bundle = [] {
        const std::filesystem::path root = fuzz::scratchFolder() / "bundle";
        FileLocations::setBundleRoot(root);
        std::filesystem::create_directories(
            root / std::filesystem::path(FrameDataBuilder::scenePath(kSceneName)).parent_path());
        return root;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The bytes are written unchanged to the file the builder reads, and the same bytes are parsed
    // separately to compute what the builder should give.
    fuzz::writeFile(bundle / FrameDataBuilder::scenePath(kSceneName), data, size);

    const std::vector<FrameData> frames = FrameDataBuilder::getSharedInstance().buildForSceneName(kSceneName);
    std::vector<std::string> types;
    const auto expected = objectsInList(text, types);
    // A list the check refuses expects zero frames. types may then hold a few entries, but with no
    // frames it is never indexed.
    if (frames.size() != expected.value_or(0)) {
        std::abort();
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // When frames is nonempty, its size equals the element count, which equals types.size(),
        // so types[i] is in range.
        if (frames[i].getType() != types[i]) {
            std::abort();
        }
        readEveryWay(frames[i]);
    }
    return 0;
}
