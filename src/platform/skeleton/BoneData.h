#pragma once
// A bone as the skeleton file describes it: its parent and its setup pose
// (lengths already multiplied by the load scale). Owned by SkeletonData.
#include <string>

namespace quorvane {

struct BoneData {
    std::string name;
    // Index of the parent bone, always an earlier bone; -1 for a root bone.
    int parent = -1;
    double x = 0.0;
    double y = 0.0;
    // Degrees, counter-clockwise.
    double rotation = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double length = 0.0;
};

} // namespace quorvane
