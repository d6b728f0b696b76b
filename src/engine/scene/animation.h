#pragma once

#include "engine/scene/curve.h"
#include "engine/scene/node.h"

#include <memory>
#include <optional>

namespace ferrovane::engine {

/// A rigid placement: turned by the quaternion, then moved.
struct Pose {
    Vec3 translation;
    Vec4 rotation{0, 0, 0, 1};

    Matrix4 matrix() const;
};

/// Poses spaced evenly over a period, the last leading back to the first.
struct Motion {
    float period = 1;
    std::vector<Pose> keys;

    Pose poseAt(float time) const;
};

/// Every motion loops and is driven by its owner, so the mode and the loop count have nothing to choose.
class AnimationObject final : public Animation, public Placement {
public:
    void setCurve(std::span<const Vec3> points) { curve_ = Curve(points); }
    /// It has a period above 0 and at least one key.
    void setMotion(Motion motion);

    void copyFrom(const Animation& source) override;
    void setMode(AnimationMode /*mode*/, int /*flags*/) override {}
    float length() const override { return curve_.length(); }
    Vec4 pointAt(float distance) const override { return asPoint(curve_.pointAt(distance)); }
    Vec4 directionAt(float distance) const override { return asDirection(curve_.directionAt(distance)); }
    void setTime(float time) override;
    void setLoop(int /*count*/) override {}

    const Matrix4* localMatrix() const override;

private:
    Curve curve_{{}};
    std::shared_ptr<const Motion> motion_;
    float time_ = 0;
    mutable std::optional<Matrix4> matrix_; ///< worked out only when somebody looks
};

} // namespace ferrovane::engine
