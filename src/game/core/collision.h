#pragma once

#include "base/vector.h"
#include "game/core/collision_geometry.h"

namespace ferrovane {

// A sphere against the triangles below the level's "COLLISION ROOT".

struct Sweep {
    Vec4 basePoint{0, 0, 0, 1};
    /// The whole motion.
    Vec4 velocity;
    float radius = 0;
};

struct SweepResult {
    bool hit = false;
    /// The part of the motion before the contact; all of it without one.
    Vec4 travel;
    Vec4 contactPoint{0, 0, 0, 1};
};

/// Finds the first contact. Triangles that face along the motion are passed through.
SweepResult SweepSphereAgainstScene(const Sweep& sweep);

/// Where the sphere ends up when it stops just short of what it meets and slides along it.
/// The motion that is left after `collisionBudget` sweeps is dropped.
Vec4 CollideAndSlide(Sweep sweep, int collisionBudget);

bool isGeometryInSphere(const Vec4& centre, float radius);

} // namespace ferrovane
