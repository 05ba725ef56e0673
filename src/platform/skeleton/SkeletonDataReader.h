#pragma once
// Reads a skeleton file (docs/SKELETON_FORMAT.md) into SkeletonData, against
// the atlas its pictures come from and at a load scale. The whole file is
// checked: a malformed one is refused with a message naming the place
// ("animations[2].bones[0].rotate[1].time is not a number"), never half read.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/skeleton/SkeletonData.h"

namespace quorvane {

class SkeletonDataReader {
public:
    static constexpr const char* kFormat = "quorvane-skeleton";
    static constexpr int kVersion = 1;
    // Skeleton files are small; a larger one is refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
    // Every number (lengths, angles, scales, times) lies within this, so no
    // pose computed from a file can overflow.
    static constexpr double kMaxMagnitude = 1e6;

    // Nullptr with `error` set when the text is malformed. `sourceName` names
    // the file in warnings about regions the atlas lacks.
    static std::shared_ptr<const SkeletonData> read(const std::string& text, std::shared_ptr<const Atlas> atlas,
                                                    double scale, const std::string& sourceName, std::string& error);
    static std::shared_ptr<const SkeletonData>
    readFile(const std::filesystem::path& path, std::shared_ptr<const Atlas> atlas, double scale, std::string& error);

private:
    struct Context;

    static void readBones(Context& context, const nlohmann::json& list);
    static void readSlots(Context& context, const nlohmann::json& list);
    static void readSkins(Context& context, const nlohmann::json& list);
    static Attachment readAttachment(Context& context, const nlohmann::json& item, const std::string& path);
    static void readEvents(Context& context, const nlohmann::json& list);
    static void readAnimations(Context& context, const nlohmann::json& list);
    static Animation readAnimation(Context& context, const nlohmann::json& item, const std::string& path);
    static void checkAttachmentName(Context& context, std::size_t slot, const std::string& name,
                                    const std::string& path);
};

} // namespace quorvane
