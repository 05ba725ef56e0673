// The atlas and skeleton readers on arbitrary text: the input is an atlas,
// then a line "%%", then a skeleton file read against that atlas. What they
// accept is whole and in bounds: atlas regions lie on their pages, skeleton
// references name existing bones, slots and regions; then every animation is
// played through and the pose and bounds it gives stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataReader.h"

namespace {

using namespace quorvane;

constexpr const char* kSeparator = "\n%%\n";
// Each animation is posed at this many moments across its length (and one
// past its end), enough to cross every keyframe span of a short file.
constexpr int kSteps = 8;

void checkAtlas(const Atlas& atlas)
{
    for (const AtlasRegion& region : atlas.getRegions()) {
        if (region.page >= atlas.getPages().size()) {
            std::abort();
        }
        const AtlasPage& page = atlas.getPages()[region.page];
        if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0
            || region.x + region.width > page.width || region.y + region.height > page.height) {
            std::abort();
        }
        if (atlas.findRegion(region.name) == std::nullopt) {
            std::abort();
        }
    }
    for (const AtlasPage& page : atlas.getPages()) {
        if (page.width <= 0 || page.height <= 0 || page.width > Atlas::kMaxPageSize
            || page.height > Atlas::kMaxPageSize) {
            std::abort();
        }
    }
}

void checkPose(const Skeleton& skeleton)
{
    std::vector<double> vertices;
    for (const Slot& slot : skeleton.getSlots()) {
        skeleton.computeWorldVertices(slot, vertices);
        for (const double v : vertices) {
            if (!std::isfinite(v)) {
                std::abort();
            }
        }
    }
    if (const auto bounds = skeleton.getBounds()) {
        if (!std::isfinite(bounds->origin.x) || !std::isfinite(bounds->origin.y) || !std::isfinite(bounds->size.width)
            || !std::isfinite(bounds->size.height)) {
            std::abort();
        }
    }
}

void play(const std::shared_ptr<const SkeletonData>& data)
{
    // A parent is always an earlier bone, so poses are computed in one pass.
    const auto& bones = data->getBones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].parent < -1 || bones[i].parent >= static_cast<int>(i)) {
            std::abort();
        }
    }
    for (const SlotData& slot : data->getSlots()) {
        if (slot.bone >= data->getBones().size()) {
            std::abort();
        }
    }
    Skeleton skeleton(data);
    AnimationState state(data);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    checkPose(skeleton);
    for (const Animation& animation : data->getAnimations()) {
        if (!std::isfinite(animation.getDuration()) || animation.getDuration() < 0.0) {
            std::abort();
        }
        state.setAnimation(0, animation.getName(), true);
        const double step = (animation.getDuration() + AnimationState::kTimeEpsilon) / kSteps;
        for (int i = 0; i <= kSteps; ++i) {
            state.update(step);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
            checkPose(skeleton);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    static_cast<void>(silenced);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(kSeparator);
    const std::string atlasText = input.substr(0, split);
    std::string error;
    auto atlas = Atlas::parse(atlasText, "pages/", error);
    if (!atlas) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    checkAtlas(*atlas);
    if (split == std::string::npos) {
        return 0;
    }
    const std::string skeletonText = input.substr(split + std::string(kSeparator).size());
    auto shared = std::make_shared<const Atlas>(std::move(*atlas));
    const auto skeleton = SkeletonDataReader::read(skeletonText, shared, 1.0, "fuzz", error);
    if (!skeleton) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    play(skeleton);
    return 0;
}
