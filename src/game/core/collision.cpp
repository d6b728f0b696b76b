/*
 * Moves a sphere through the level's triangles and lets it slide along what it meets.
 * CollideAndSlide runs one sweep a round and turns the rest of the motion into the next sweep. A
 * sweep asks the engine for the triangles around the motion, brings them into world space, divides
 * them by the sphere's radius and keeps the earliest contact. The result is multiplied by the
 * radius again before it leaves, so callers see world units only.
 */
#include "game/core/collision.h"

#include "game/core/level_roots.h"
#include "game/core/module.h"
#include "host/mesh.h"

#include <memory>
#include <span>

namespace ferrovane {
namespace {

/// A sphere stops this far short of what it meets, so that rounding never puts it inside.
constexpr float kVeryCloseDistance = 30;
// Compared with a squared length, so a motion shorter than about 0.0045 counts as none.
constexpr float kShortestMotionSq = 2e-5f;

/// Accepts the triangles that reach into a sphere. It takes no node to be scaled.
class SphereQueryVisitor final : public SceneQueryVisitor {
public:
    SphereQueryVisitor(const Vec4& centre, float radius) : centre_(centre), radius_(radius) {}

    bool testNodeBox(const BoundingBox& box) override { return sphereIntersectsBox(centre_, box, radius_); }
    void enterNode(const Matrix4& worldMatrix) override
    {
        // The sphere goes into the node's space, so that boxes and triangles there can be tested
        // untransformed. The radius is not converted, which is why a scaled node would give wrong
        // distances. testTriangle and testLocalBox use this centre and need enterNode to come
        // first.
        localCentre_ = transformVec4(invertMatrix4(worldMatrix), centre_);
    }
    bool testTriangle(Vec3 a, Vec3 b, Vec3 c) override
    {
        // Squares are compared to save a root. A triangle that is exactly one radius away is not a
        // hit, though a box at that distance is.
        return pointTriangleDistanceSq({a, b, c}, localCentre_.xyz()) < radius_ * radius_;
    }
    bool testLocalBox(const BoundingBox& box) override
    {
        return sphereIntersectsBox(localCentre_, box, radius_);
    }

private:
    Vec4 centre_;
    Vec4 localCentre_;
    float radius_;
};

/// The level's triangles within a sphere, for as long as this lives.
class SphereQuery {
public:
    SphereQuery(Vec3 centre, float radius)
    {
        SphereQueryVisitor visitor(asPoint(centre), radius);
        result_.reset(hostEngine().queryScene(visitor, LevelRoots::instance().collisionRoot));
    }

    std::span<const SceneQueryHit> hits() const
    {
        // A query without a result counts as one without hits.
        if (!result_)
            return {};
        return {result_->item(), static_cast<std::size_t>(result_->count())};
    }

private:
    // The result goes back through its own release, not through delete.
    struct Releaser {
        void operator()(SceneQueryResult* result) const { result->release(); }
    };

    std::unique_ptr<SceneQueryResult, Releaser> result_;
};

// The scale is applied after the world matrix, which puts the corners in the space of UnitSweep.
// Nothing comes back when either buffer cannot be locked, and the sweep then passes over that
// triangle.
std::optional<Triangle> scaledWorldTriangle(const SceneQueryHit& hit, float scale)
{
    GeometryBuffer& geometry = *hit.subset->geometry();
    const Vec4* positions = geometry.lockPositions();
    const std::uint16_t* indices = geometry.lockIndices();
    if (!positions || !indices)
        return std::nullopt;

    const Matrix4& world = hit.node->worldMatrix();
    const auto corner = [&](int i) {
        // Three indices make a triangle: number 4 uses the indices 12, 13 and 14.
        return transformPoint(world, positions[indices[3 * hit.triangle + i]].xyz()) * scale;
    };
    return Triangle{corner(0), corner(1), corner(2)};
}

// The time starts at 1, the end of the motion, so that a contact has to come earlier to replace
// it.
struct Contact {
    /// The share of the motion that comes before it.
    float time = 1;
    Vec3 point;
};

/// A sweep in the space where the sphere's radius is 1.
struct UnitSweep {
    Vec3 base;
    Vec3 velocity;

    std::optional<Contact> against(const Triangle& triangle) const
    {
        const auto [normal, d] = trianglePlane(triangle);
        const float approach = dot(normal, velocity);
        const float distance = dot(normal, base) + d;
        if (approach > 0)
            return std::nullopt;
        // A motion parallel to the plane keeps its distance from it, so only the outline can be
        // met, and only from less than a radius away.
        if (approach == 0)
            return std::abs(distance) < 1 ? againstOutline(triangle) : std::nullopt;

        // The times at which the centre is 1 before the plane and 1 behind it. From distance 3
        // with approach -4 these are 0.5 and 1.
        const float reachesPlane = (1 - distance) / approach;
        const float leavesPlane = (-1 - distance) / approach;
        if (reachesPlane > 1 || leavesPlane < 0)
            return std::nullopt;

        // A sphere that already cuts the plane has a negative time here, which becomes a contact
        // at the start: distance 0.5 with approach -1 gives -0.5, hence 0.
        const float time = clampFloat(reachesPlane, 0, 1);
        const Vec3 onPlane = base - normal + velocity * time;
        return isPointInTriangle(onPlane, triangle) ? Contact{time, onPlane} : againstOutline(triangle);
    }

    std::optional<Contact> againstOutline(const Triangle& triangle) const
    {
        const auto& [a, b, c] = triangle;
        Contact first;
        for (const Vec3 corner : {a, b, c})
            meetCorner(corner, first);
        meetEdge(a, b, first);
        meetEdge(b, c, first);
        meetEdge(c, a, first);
        return first.time < 1 ? std::optional(first) : std::nullopt;
    }

    // These two replace the contact when they find an earlier one.

    void meetCorner(Vec3 corner, Contact& first) const
    {
        // Solves for the time at which the centre is exactly 1 from the corner. The earliest time
        // so far is the limit, so a later root is not even returned.
        if (const auto time = lowestRoot(lengthSquared(velocity), 2 * dot(velocity, base - corner),
                                         distanceSquared(corner, base) - 1, first.time))
            first = {*time, corner};
    }

    // Treats the edge as an endless line first, then drops a contact beyond its ends. An edge
    // without length makes the first coefficient 0, so lowestRoot finds nothing and the division
    // by edgeSq is not reached.
    void meetEdge(Vec3 from, Vec3 to, Contact& first) const
    {
        const Vec3 edge = to - from;
        const Vec3 offset = from - base;
        const float edgeSq = lengthSquared(edge);
        const float edgeVelocity = dot(edge, velocity);
        const float edgeOffset = dot(edge, offset);
        const auto time =
            lowestRoot(edgeVelocity * edgeVelocity - edgeSq * lengthSquared(velocity),
                       edgeSq * 2 * dot(velocity, offset) - 2 * edgeVelocity * edgeOffset,
                       edgeSq * (1 - lengthSquared(offset)) + edgeOffset * edgeOffset, first.time);
        if (!time)
            return;
        // Where along the edge the contact lies: 0 at its start, 1 at its end.
        const float share = (edgeVelocity * *time - edgeOffset) / edgeSq;
        if (share >= 0 && share <= 1)
            first = {*time, from + edge * share};
    }
};

/// What is left to do after a contact: the rest of the motion, along the surface.
Sweep slide(const Sweep& sweep, const SweepResult& result)
{
    Vec3 base = sweep.basePoint.xyz();
    Vec3 contact = result.contactPoint.xyz();
    const Vec3 destination = base + sweep.velocity.xyz();

    // After a travel of 100 the centre advances by 70. The contact is drawn back by the same 30,
    // so that the line between the two keeps its direction and still gives the surface normal. A
    // travel of 30 or less leaves both where they are.
    if (const float travelled = length(result.travel.xyz()); travelled > kVeryCloseDistance) {
        const Vec3 direction = normalizeVec3(result.travel.xyz());
        base += direction * (travelled - kVeryCloseDistance);
        contact -= direction * kVeryCloseDistance;
    }

    const Vec3 normal = normalizeVec3(base - contact);
    // Drops the destination onto the plane through the contact, which takes away the part of the
    // motion that leads into the surface.
    const Vec3 onSurface = destination - normal * dot(normal, destination - contact);
    return {asPoint(base), asDirection(onSurface - contact), sweep.radius};
}

} // namespace

SweepResult SweepSphereAgainstScene(const Sweep& sweep)
{
    const Vec3 base = sweep.basePoint.xyz();
    const Vec3 velocity = sweep.velocity.xyz();
    if (lengthSquared(velocity) < kShortestMotionSq)
        return {.travel = sweep.velocity};

    // The radius must not be 0 from here on, since the whole space is divided by it.
    const float scale = 1 / sweep.radius;
    const UnitSweep unit{base * scale, velocity * scale};
    // Centred halfway along the motion and wider than needed: a motion of 100 with radius 20 asks
    // for 140, where 70 would already enclose the swept sphere.
    const SphereQuery query(base + velocity * 0.5f, length(velocity) + 2 * sweep.radius);

    std::optional<Contact> first;
    for (const SceneQueryHit& hit : query.hits()) {
        const auto triangle = scaledWorldTriangle(hit, scale);
        const auto contact = triangle ? unit.against(*triangle) : std::nullopt;
        // Of two contacts at the same time the first one found stays.
        if (contact && (!first || contact->time < first->time))
            first = contact;
    }
    if (!first)
        return {.travel = sweep.velocity};
    return {true, asDirection(unit.velocity * first->time * sweep.radius),
            asPoint(first->point * sweep.radius)};
}

Vec4 CollideAndSlide(Sweep sweep, int collisionBudget)
{
    for (; collisionBudget > 0; --collisionBudget) {
        const SweepResult result = SweepSphereAgainstScene(sweep);
        if (!result.hit)
            return asPoint(sweep.basePoint.xyz() + sweep.velocity.xyz());
        sweep = slide(sweep, result);
    }
    // With the budget used up, the sphere stays where the last slide put it; a budget of 0 returns
    // the start.
    return sweep.basePoint;
}

bool isGeometryInSphere(const Vec4& centre, float radius)
{
    return !SphereQuery(centre.xyz(), radius).hits().empty();
}

} // namespace ferrovane
