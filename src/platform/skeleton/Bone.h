#pragma once
// A bone of one skeleton instance: its current local pose, which animations
// change, and the world transform computed from it and its parents. Owned
// by its Skeleton; "world" here is the skeleton's own space (the node space
// of the SkeletonNode drawing it).
#include "platform/engine/Point.h"
#include "platform/skeleton/BoneData.h"

namespace quorvane {

class Bone {
public:
    explicit Bone(const BoneData& boneData);

    const BoneData& getData() const { return *data; }

    // Local pose, relative to the parent.
    double getX() const { return x; }
    double getY() const { return y; }
    double getRotation() const { return rotation; }
    double getScaleX() const { return scaleX; }
    double getScaleY() const { return scaleY; }
    void setX(double value) { x = value; }
    void setY(double value) { y = value; }
    void setRotation(double degrees) { rotation = degrees; }
    void setScaleX(double value) { scaleX = value; }
    void setScaleY(double value) { scaleY = value; }
    void setToSetupPose();

    // Computes the world transform from the parent's (nullptr for a root
    // bone, which hangs from the skeleton's origin, mirrored by the flips).
    void updateWorldTransform(const Bone* parent, bool flipX, bool flipY);

    // The world transform: x' = a*x + b*y + worldX, y' = c*x + d*y + worldY.
    double getA() const { return a; }
    double getB() const { return b; }
    double getC() const { return c; }
    double getD() const { return d; }
    double getWorldX() const { return worldX; }
    double getWorldY() const { return worldY; }
    // The angle of the bone's x axis in the skeleton's space, degrees.
    double getWorldRotation() const;
    Point localToWorld(double localX, double localY) const
    {
        return {a * localX + b * localY + worldX, c * localX + d * localY + worldY};
    }

private:
    const BoneData* data;
    double x = 0.0;
    double y = 0.0;
    double rotation = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;

    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double worldX = 0.0;
    double worldY = 0.0;
};

} // namespace quorvane
