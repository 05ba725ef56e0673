/*
 * Holds one bone's local pose, which is reset from its BoneData. It composes that pose with the
 * parent's world transform into a world matrix and origin. Parents must be updated first, because
 * updateWorldTransform reads the parent's stored matrix and position.
 */
#include "platform/skeleton/Bone.h"

#include <cmath>
#include <numbers>

namespace quorvane {

Bone::Bone(const BoneData& boneData) : data(&boneData)
{
    setToSetupPose();
}

void Bone::setToSetupPose()
{
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

void Bone::updateWorldTransform(const Bone* parent, bool flipX, bool flipY)
{
    const double radians = rotation * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Local matrix: translate, rotate, scale.
    const double la = cosine * scaleX;
    const double lb = -sine * scaleY;
    const double lc = sine * scaleX;
    const double ld = cosine * scaleY;

    // A root bone's parent is the identity, mirrored on each flipped axis.
    double pa = flipX ? -1.0 : 1.0;
    double pb = 0.0;
    double pc = 0.0;
    double pd = flipY ? -1.0 : 1.0;
    double px = 0.0;
    double py = 0.0;
    if (parent != nullptr) {
        pa = parent->a;
        pb = parent->b;
        pc = parent->c;
        pd = parent->d;
        px = parent->worldX;
        py = parent->worldY;
    }
    // The position is the local x, y taken through the parent's matrix plus the parent's origin;
    // the world matrix is the parent's matrix times the local one.
    worldX = pa * x + pb * y + px;
    worldY = pc * x + pd * y + py;
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

double Bone::getWorldRotation() const
{
    // The angle of the transformed x axis (a, c); with flipX and no rotation, a is -1 and the
    // result is 180.
    return std::atan2(c, a) * 180.0 / std::numbers::pi;
}

} // namespace quorvane
