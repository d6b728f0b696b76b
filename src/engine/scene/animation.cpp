/*
 * Turns a looping motion and a time into the local matrix of the nodes that carry the animation.
 * setTime only stores the time, drops the cached matrix and marks the carriers moved. The next
 * localMatrix works the matrix out again through poseAt and Pose::matrix. setMotion and copyFrom
 * end in setTime, so a matrix of the old motion cannot linger.
 */
#include "engine/scene/animation.h"

#include <algorithm>

namespace ferrovane::engine {

Matrix4 Pose::matrix() const
{
    const auto [x, y, z, w] = rotation;
    const float norm = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets the rotation have any length, so poseAt need not
    // normalise its blend. A zero quaternion gives no rotation.
    const float s = norm > 0 ? 2 / norm : 0;
    return makeBasisMatrix({1 - s * (y * y + z * z), s * (x * y + z * w), s * (x * z - y * w)},
                           {s * (x * y - z * w), 1 - s * (x * x + z * z), s * (y * z + x * w)},
                           {s * (x * z + y * w), s * (y * z - x * w), 1 - s * (x * x + y * y)}, translation);
}

Pose Motion::poseAt(float time) const
{
    const float turns = time / period;
    // With 4 keys and a period of 2, time 2.5 gives place 1, and time -0.5 gives place 3, blending
    // key 3 into key 0.
    const float place = clampFloat(turns - std::floor(turns), 0, 1) * static_cast<float>(keys.size());
    // A tiny negative time can round the fraction up to 1. The index then stays on the last key
    // with a share of 1, which is the first key's pose.
    const std::size_t index = std::min(static_cast<std::size_t>(place), keys.size() - 1);
    const float share = place - static_cast<float>(index);
    const Pose& from = keys[index];
    const Pose& to = keys[(index + 1) % keys.size()];

    // A quaternion and its negative are the same rotation: go the shorter way.
    const Vec4& a = from.rotation;
    const Vec4& b = to.rotation;
    const float weight = dot(a.xyz(), b.xyz()) + a.w * b.w < 0 ? -share : share;
    const Vec3 axis = a.xyz() * (1 - share) + b.xyz() * weight;
    return {lerp(from.translation, to.translation, share),
            {axis.x, axis.y, axis.z, a.w * (1 - share) + b.w * weight}};
}

void AnimationObject::setMotion(Motion motion)
{
    motion_ = std::make_shared<const Motion>(std::move(motion));
    setTime(time_);
}

void AnimationObject::copyFrom(const Animation& source)
{
    const auto& other = static_cast<const AnimationObject&>(source);
    curve_ = other.curve_;
    motion_ = other.motion_;
    setTime(other.time_);
}

void AnimationObject::setTime(float time)
{
    time_ = time;
    matrix_.reset();
    markCarriersMoved();
}

const Matrix4* AnimationObject::localMatrix() const
{
    if (!motion_)
        return nullptr;
    if (!matrix_)
        matrix_ = motion_->poseAt(time_).matrix();
    return &*matrix_;
}

} // namespace ferrovane::engine
