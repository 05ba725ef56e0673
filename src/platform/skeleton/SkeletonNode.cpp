/*
 * Builds and runs the engine node for a skeleton. loadData turns the atlas and skeleton names into
 * files and reads both texts. It returns cached data when the same texts were read before;
 * otherwise it parses and caches new data, or logs one error and returns empty data. The node
 * holds a Skeleton instance and an AnimationState over that shared data, and most public methods
 * forward to one of them. Each update advances the state, poses the skeleton and marks a redraw
 * only on a visible change. draw batches slot triangles by page texture.
 */
#include "platform/skeleton/SkeletonNode.h"

#include "platform/engine/RedrawFlag.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/engine/Renderer.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/skeleton/SkeletonDataCache.h"
#include "platform/skeleton/SkeletonDataReader.h"
#include "platform/skeleton/TextFile.h"

namespace quorvane {

namespace {

// fullPath is what gets read; folder is what the atlas is parsed against, and it is part of the
// cache key.
struct ResolvedFile {
    std::filesystem::path fullPath;
    // The folder as the texture cache should be asked for files beside it.
    std::string folder;
};

// An absolute name must be an existing regular file, and its own parent is the folder. A relative
// name is looked up in the bundle under kSkeletonFolder, and its folder is kSkeletonFolder joined
// with the name's parent, normalised with forward slashes. For example, "dovu/dovu.atlas" gives
// the folder "Assets/skeletons/dovu". The result is nullopt when the file is not found.
std::optional<ResolvedFile> resolve(const std::string& name)
{
    const std::filesystem::path path(name);
    if (path.is_absolute()) {
        // With the error_code overload nothing throws, and a failed check counts as a missing
        // file.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            return std::nullopt;
        }
        return ResolvedFile{path, path.parent_path().string()};
    }
    const auto found = Bundle::mainBundle().pathForResource(name, "", SkeletonNode::kSkeletonFolder);
    if (!found) {
        return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::path(SkeletonNode::kSkeletonFolder) / path.parent_path();
    return ResolvedFile{*found, folder.lexically_normal().generic_string()};
}

} // namespace

std::shared_ptr<SkeletonNode> SkeletonNode::create(const std::string& skeletonFile, const std::string& atlasFile,
                                                   double scale)
{
    return createWithData(loadData(skeletonFile, atlasFile, scale));
}

std::shared_ptr<SkeletonNode> SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> skeletonData)
{
    return std::make_shared<SkeletonNode>(std::move(skeletonData));
}

// The atlas is read first because its text goes into the cache key. A skeleton that cannot be read
// is only reported after the atlas parses, so an atlas fault is the error that gets logged.
std::shared_ptr<const SkeletonData> SkeletonNode::loadData(const std::string& skeletonFile,
                                                           const std::string& atlasFile, double scale)
{
    auto failed = [&](const std::string& reason) {
        spdlog::error("Cannot load the skeleton \"{}\" (atlas \"{}\"): {}", skeletonFile, atlasFile, reason);
        return SkeletonData::createEmpty();
    };
    const auto atlasPath = resolve(atlasFile);
    if (!atlasPath) {
        return failed("the atlas file is missing");
    }
    std::string error;
    const auto atlasText = TextFile::read(atlasPath->fullPath, Atlas::kMaxFileBytes, error);
    if (!atlasText) {
        return failed("the atlas: " + error);
    }
    const auto skeletonPath = resolve(skeletonFile);
    std::string skeletonError;
    const auto skeletonText = skeletonPath
        ? TextFile::read(skeletonPath->fullPath, SkeletonDataReader::kMaxFileBytes, skeletonError)
        : std::nullopt;
    // The same text read before gives the same data: share it.
    std::optional<SkeletonDataCache::Key> key;
    // The lookup comes before any parsing, so a hit skips both parses. The key holds the path,
    // both texts, the atlas folder and the scale. The same file at another scale, or with an
    // edited atlas, gets its own entry.
    if (skeletonText) {
        key = SkeletonDataCache::Key{skeletonPath->fullPath.string(), *skeletonText, *atlasText, atlasPath->folder,
                                     scale};
        if (auto kept = SkeletonDataCache::getSharedInstance().find(*key)) {
            return kept;
        }
    }
    auto atlas = Atlas::parse(*atlasText, atlasPath->folder, error);
    if (!atlas) {
        return failed("the atlas: " + error);
    }
    if (!skeletonPath) {
        return failed("the skeleton file is missing");
    }
    if (!skeletonText) {
        return failed("the skeleton file: " + skeletonError);
    }
    auto loaded = SkeletonDataReader::read(*skeletonText, std::make_shared<const Atlas>(std::move(*atlas)), scale,
                                           skeletonPath->fullPath.string(), error);
    if (!loaded) {
        return failed("the skeleton file: " + error);
    }
    // Here key is always set: reaching this line needs skeletonText, and that set key above.
    SkeletonDataCache::getSharedInstance().insert(*key, loaded);
    return loaded;
}

// Null data is replaced by empty data, so data is never null. data is declared before skeleton and
// state, so it is already set when they are built from it.
SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> skeletonData)
    : data(skeletonData ? std::move(skeletonData) : SkeletonData::createEmpty()), skeleton(data), state(data)
{}

bool SkeletonNode::setAnimation(int trackIndex, const std::string& name, bool loop)
{
    return state.setAnimation(trackIndex, name, loop);
}

bool SkeletonNode::addAnimation(int trackIndex, const std::string& name, bool loop, double delay)
{
    return state.addAnimation(trackIndex, name, loop, delay);
}

void SkeletonNode::clearTrack(int trackIndex)
{
    state.clearTrack(trackIndex);
}

void SkeletonNode::clearTracks()
{
    state.clearTracks();
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, double seconds)
{
    state.setMix(from, to, seconds);
}

void SkeletonNode::setDefaultMix(double seconds)
{
    state.setDefaultMix(seconds);
}

// Only the methods that move bones recompute the world transform; setSlotsToSetupPose leaves it as
// it was.
void SkeletonNode::setToSetupPose()
{
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
}

void SkeletonNode::setBonesToSetupPose()
{
    skeleton.setBonesToSetupPose();
    skeleton.updateWorldTransform();
}

void SkeletonNode::setSlotsToSetupPose()
{
    skeleton.setSlotsToSetupPose();
}

void SkeletonNode::updateWorldTransform()
{
    skeleton.updateWorldTransform();
}

bool SkeletonNode::setSkin(const std::string& name)
{
    return skeleton.setSkin(name);
}

bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
    return skeleton.setAttachment(slotName, attachmentName);
}

// The skeleton's bounds are in node space and are mapped into the parent by the node-to-parent
// transform.
Rect SkeletonNode::boundingBox() const
{
    const AffineTransform toParent = nodeToParentTransform();
    const auto bounds = skeleton.getBounds();
    if (!bounds) {
        return Rect{toParent.apply(Point{}), Size{}};
    }
    return toParent.apply(*bounds);
}

// The argument is ignored: the node's flag is toggled, and the skeleton copies the new flag, so
// the two always agree.
void SkeletonNode::setFlipX(bool)
{
    Node::setFlipX(!isFlipX());
    skeleton.setFlipX(isFlipX());
    skeleton.updateWorldTransform();
}

void SkeletonNode::setFlipY(bool)
{
    Node::setFlipY(!isFlipY());
    skeleton.setFlipY(isFlipY());
    skeleton.updateWorldTransform();
}

void SkeletonNode::setStartListener(TrackListener listener)
{
    state.setStartListener(std::move(listener));
}

void SkeletonNode::setEndListener(TrackListener listener)
{
    state.setEndListener(std::move(listener));
}

void SkeletonNode::setCompleteListener(TrackListener listener)
{
    state.setCompleteListener(std::move(listener));
}

void SkeletonNode::setEventListener(EventListener listener)
{
    state.setEventListener(std::move(listener));
}

// The order matters: time advances, the tracks pose the skeleton, and the world transform is
// recomputed before poseChanged reads the world values.
void SkeletonNode::update(double dt)
{
    state.update(dt);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    // A figure between two keys of a held pose must not keep a still
    // screen drawing.
    if (poseChanged()) {
        RedrawFlag::mark();
    }
}

// The pose is six values per bone (four matrix entries and the world x and y) and five per slot
// (four colour channels and the attachment address). For example, 3 bones and 2 slots give 28
// values.
bool SkeletonNode::poseChanged()
{
    // Far below what a pixel shows: a bone's matrix entry moves the end of
    // a 200-point limb by 0.2 points, a position by a twentieth of a point.
    constexpr double kMatrixEpsilon = 1e-3;
    constexpr double kPositionEpsilon = 0.05;
    constexpr double kColourEpsilon = 1.0 / 512.0;
    // One pass: each value goes into the reused buffer and is compared with
    // the same entry of the pose last drawn, so an update allocates nothing
    // once the buffers have their size.
    bool changed = false;
    std::size_t next = 0;
    currentPose.clear();
    const auto add = [&](double value, double epsilon) {
        if (!changed) {
            // Once a change is found, the comparison stops, but values are still pushed so that
            // currentPose is complete for the swap. An index past the end of lastPose counts as a
            // change.
            changed = next >= lastPose.size() || std::abs(value - lastPose[next]) > epsilon;
        }
        currentPose.push_back(value);
        ++next;
    };
    for (const Bone& bone : skeleton.getBones()) {
        for (const double entry : {bone.getA(), bone.getB(), bone.getC(), bone.getD()}) {
            add(entry, kMatrixEpsilon);
        }
        add(bone.getWorldX(), kPositionEpsilon);
        add(bone.getWorldY(), kPositionEpsilon);
    }
    for (const Slot& slot : skeleton.getSlots()) {
        const Color& color = slot.getColor();
        for (const double channel : {color.r, color.g, color.b, color.a}) {
            add(channel, kColourEpsilon);
        }
        // Any other attachment is a change.
        add(static_cast<double>(reinterpret_cast<std::uintptr_t>(slot.getAttachment())), 0.0);
    }
    // A pose with a different number of values (another bone or slot count) is always a change.
    changed = changed || currentPose.size() != lastPose.size();
    if (changed) {
        // The pose last drawn is the reference, so a slow drift still shows.
        std::swap(lastPose, currentPose);
    }
    return changed;
}

// Textures are loaded on the first draw. A slot is skipped when it has no attachment, no region, a
// page past the loaded textures, a missing texture, or a tint that is fully transparent.
void SkeletonNode::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                        const Color& displayedColor)
{
    if (!texturesLoaded) {
        loadTextures();
    }
    for (const Slot& slot : skeleton.getSlots()) {
        const Attachment* attachment = slot.getAttachment();
        if (attachment == nullptr || !attachment->region || attachment->page >= pageTextures.size()) {
            continue;
        }
        const Texture2D* texture = pageTextures[attachment->page].get();
        // The tint multiplies the displayed, slot and attachment colours, and then the opacity.
        // For example, an opacity of 0.5 on a slot alpha of 0.8 gives an alpha of 0.4.
        Color tint = displayedColor * slot.getColor() * attachment->color;
        tint.a *= displayedOpacity;
        if (texture == nullptr || tint.a <= 0.0) {
            continue;
        }
        // A texture change flushes what was batched, so one draw call covers a run of slots on the
        // same page.
        if (texture != batchTexture) {
            flush(renderer);
            batchTexture = texture;
        }
        skeleton.computeWorldVertices(slot, worldVertices);
        // The attachment's triangle indices count from its own first vertex, so each is offset by
        // the number of vertices already batched.
        const int base = static_cast<int>(batchVertices.size());
        // The values come as x, y pairs, and the loop stops at the shorter of the world vertices
        // and the uvs.
        for (std::size_t i = 0; i + 1 < worldVertices.size() && i + 1 < attachment->uvs.size(); i += 2) {
            const Point p = nodeToTarget.apply(Point{worldVertices[i], worldVertices[i + 1]});
            batchVertices.push_back(RenderVertex{static_cast<float>(p.x), static_cast<float>(p.y),
                                                 static_cast<float>(attachment->uvs[i]),
                                                 static_cast<float>(attachment->uvs[i + 1]), tint.clamped()});
        }
        for (const int index : attachment->triangles) {
            batchIndices.push_back(base + index);
        }
    }
    flush(renderer);
}

void SkeletonNode::onEnter()
{
    Node::onEnter();
    // Again on every entry: a clean-up on removal unschedules it.
    scheduleUpdate();
}

void SkeletonNode::onExit()
{
    state.clearListeners();
    Node::onExit();
}

// The flag is set first, so a failed load is not retried every frame. There is one entry per atlas
// page, in page order, so attachment->page indexes it. Data without an atlas leaves none, and draw
// then skips every slot.
void SkeletonNode::loadTextures()
{
    texturesLoaded = true;
    pageTextures.clear();
    if (const auto& atlas = data->getAtlas()) {
        for (const AtlasPage& page : atlas->getPages()) {
            // A missing page is logged by the cache; its parts are not drawn.
            pageTextures.push_back(TextureCache::getSharedInstance().addImage(page.texturePath));
        }
    }
}

// Nothing is drawn without a texture or indices. The buffers and texture are always reset, so the
// next slot starts a new batch, and clear keeps the capacity for the next frame.
void SkeletonNode::flush(Renderer& renderer)
{
    if (batchTexture != nullptr && !batchIndices.empty()) {
        renderer.drawTriangles(batchTexture, batchVertices, batchIndices, BlendMode::Normal);
    }
    batchVertices.clear();
    batchIndices.clear();
    batchTexture = nullptr;
}

} // namespace quorvane
