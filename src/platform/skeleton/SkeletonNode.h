#pragma once
// The engine node that shows a skeleton: made from a skeleton file, its atlas
// and a load scale, it plays animations on numbered tracks, switches skins
// and slot attachments, and calls start, end, complete and event listeners.
// It animates on the director's scheduler, so pausing the director (or the
// node) freezes it, and with no back end it keeps time without drawing.
// Characters own one each as their root node.
//
// A file that is missing or malformed logs one error line and gives an
// empty node: it draws nothing, its bounding box has no size, and every
// animation it is asked for completes at once.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/RenderVertex.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace quorvane {

class Texture2D;

class SkeletonNode : public Node {
public:
    using TrackListener = AnimationState::TrackListener;
    using EventListener = AnimationState::EventListener;

    // Where relative skeleton and atlas names are looked up in the bundle.
    static constexpr const char* kSkeletonFolder = "Assets/skeletons";

    // `skeletonFile` and `atlasFile` are absolute paths or names relative to
    // kSkeletonFolder ("dovu/dovu.json"); lengths are multiplied by `scale`.
    static std::shared_ptr<SkeletonNode> create(const std::string& skeletonFile, const std::string& atlasFile,
                                                double scale = 1.0);
    static std::shared_ptr<SkeletonNode> createWithData(std::shared_ptr<const SkeletonData> skeletonData);
    // Reads the two files as create() does; an empty SkeletonData (logged) on failure.
    static std::shared_ptr<const SkeletonData> loadData(const std::string& skeletonFile, const std::string& atlasFile,
                                                        double scale);

    explicit SkeletonNode(std::shared_ptr<const SkeletonData> skeletonData);

    // True when the files could not be loaded.
    bool isEmpty() const { return data->isEmpty(); }
    Skeleton& getSkeleton() { return skeleton; }
    const Skeleton& getSkeleton() const { return skeleton; }
    AnimationState& getState() { return state; }

    // --- tracks (see AnimationState) ---
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    bool addAnimation(int trackIndex, const std::string& name, bool loop, double delay = 0.0);
    void clearTrack(int trackIndex);
    void clearTracks();
    void setMix(const std::string& from, const std::string& to, double seconds);
    void setDefaultMix(double seconds);

    // --- pose ---
    // Bones and slots back to the setup pose; the tracks play on.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();
    bool setSkin(const std::string& name);
    // An empty attachment name shows nothing in the slot.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // The box around every shown attachment, in the parent's space; a box
    // of no size at the node's origin when nothing is shown.
    Rect boundingBox() const;

    // Each call mirrors the skeleton again, whatever the value: the engine's
    // flip actions call these, and a second flip turns the figure back.
    void setFlipX(bool value) override;
    void setFlipY(bool value) override;

    // --- listeners, each called with the track number ---
    void setStartListener(TrackListener listener);
    void setEndListener(TrackListener listener);
    void setCompleteListener(TrackListener listener);
    void setEventListener(EventListener listener);

    // --- node ---
    void update(double dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
              const Color& displayedColor) override;
    void onEnter() override;
    // Drops the listeners first, so no listener outlives the figure's scene.
    void onExit() override;

private:
    void loadTextures();
    void flush(Renderer& renderer);
    // Whether the drawn pose (bones, slot colours, attachments) differs from
    // the one of the last call; remembers the new one.
    bool poseChanged();

    std::shared_ptr<const SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;

    bool texturesLoaded = false;
    std::vector<std::shared_ptr<Texture2D>> pageTextures;

    std::vector<double> lastPose;
    // The pose being read; it becomes lastPose when it differs.
    std::vector<double> currentPose;

    // Reused between frames.
    std::vector<double> worldVertices;
    std::vector<RenderVertex> batchVertices;
    std::vector<int> batchIndices;
    const Texture2D* batchTexture = nullptr;
};

} // namespace quorvane
