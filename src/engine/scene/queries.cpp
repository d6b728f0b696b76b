/*
 * Answers which shown nodes a ray strikes, and which triangles a visitor accepts. Picks walk the
 * nodes from the root and narrow the search in steps: the mesh's box in the world, then the boxes
 * of its triangle tree, then single triangles in the mesh's own frame. Hits are gathered in plain
 * vectors, which handOver wraps in heap objects for the module. The node and subset pointers in a
 * hit are borrowed, so an answer is good while the scene keeps those objects.
 */
#include "engine/scene/queries.h"

#include "engine/scene/mesh.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

/// Distances along it are counted in lengths of its direction, so they are the same in every frame.
class Ray {
public:
    Ray(Vec3 origin, Vec3 direction) : origin_(origin), direction_(direction) {}

    Vec3 pointAt(float distance) const { return origin_ + direction_ * distance; }

    Ray transformed(const Matrix4& m) const
    {
        return {transformPoint(m, origin_), transformVector(m, direction_)};
    }

    // Narrows the stretch from 0 to limit by one pair of the box's planes after another, and
    // misses once nothing is left. Starting at 0 drops boxes behind the origin.
    bool meets(const BoundingBox& box, float limit) const
    {
        constexpr float kSlack = 1.0001f; // a flat box must not be lost to rounding
        float enter = 0;
        float leave = limit;
        const auto clip = [&](float origin, float direction, float min, float max) {
            // Dividing by zero could give a NaN here. A ray parallel to the planes is either
            // between them for its whole length or misses.
            if (direction == 0)
                return origin >= min && origin <= max;
            const float first = (min - origin) / direction;
            const float second = (max - origin) / direction;
            // The order of first and second depends on the direction's sign. From origin 0, a box
            // from 4 to 6 is crossed between 2 and 3 for direction 2; for direction -2 both values
            // are negative, and leave drops below enter.
            enter = std::max(enter, std::min(first, second));
            leave = std::min(leave, std::max(first, second));
            return enter <= leave * kSlack;
        };
        return !box.isEmpty() && clip(origin_.x, direction_.x, box.min.x, box.max.x) &&
               clip(origin_.z, direction_.z, box.min.z, box.max.z) &&
               clip(origin_.y, direction_.y, box.min.y, box.max.y);
    }

    // The Moeller-Trumbore test.
    std::optional<float> distanceTo(const Triangle& triangle) const
    {
        constexpr float kSlack = 1e-6f; // so that no ray slips between two triangles
        const Vec3 edge1 = triangle.b - triangle.a;
        const Vec3 edge2 = triangle.c - triangle.a;
        const Vec3 p = cross(direction_, edge2);
        const float determinant = dot(edge1, p);
        // Zero means that the ray runs parallel to the triangle, or that the triangle has no area.
        // The sign is not tested, which is why a triangle is met from either side.
        if (determinant == 0)
            return std::nullopt;

        const Vec3 offset = origin_ - triangle.a;
        const Vec3 q = cross(offset, edge1);
        const float u = dot(offset, p) / determinant;
        const float v = dot(direction_, q) / determinant;
        const float distance = dot(edge2, q) / determinant;
        // u and v are the weights of corners b and c, and a has the rest. The point is inside
        // while no weight is below zero.
        if (u >= -kSlack && v >= -kSlack && u + v <= 1 + kSlack && distance >= 0)
            return distance;
        return std::nullopt;
    }

private:
    Vec3 origin_;
    Vec3 direction_;
};

// Answers at most one hit, the nearest on this mesh within limit. limit is the caller's copy and
// shrinks as nearer triangles are found.
std::optional<PickHit> hitMesh(Node& node, const MeshObject& mesh, const Ray& ray, float limit)
{
    if (!ray.meets(transformBox(node.worldMatrix(), mesh.boundingBox()), limit))
        return std::nullopt;

    const Ray local = ray.transformed(invertMatrix4(node.worldMatrix()));
    bool isHit = false;
    // Sees limit by reference, so tree boxes beyond the nearest hit so far are skipped.
    const auto enters = [&](const BoundingBox& box) { return local.meets(box, limit); };
    const auto visit = [&](const Triangle& triangle) {
        if (const auto distance = local.distanceTo(triangle); distance && *distance <= limit) {
            limit = *distance;
            isHit = true;
        }
    };
    for (const auto& subset : mesh.subsets())
        if (const Geometry* geometry = subset->geometry())
            geometry->tree().search(enters, visit);

    if (!isHit)
        return std::nullopt;
    // The distance was measured on the local ray but holds for the world ray as well, so the point
    // comes out in world space.
    return PickHit{&node, limit, asPoint(ray.pointAt(limit))};
}

class HitList final : public PickHitList {
public:
    explicit HitList(std::vector<PickHit> hits) : hits_(std::move(hits)) {}

    // Deletes itself, so it has to be made with new, as handOver does. The pointer from hits()
    // ends with it.
    void release() override { delete this; }
    const PickHit* hits() const override { return hits_.data(); }
    int count() const override { return static_cast<int>(hits_.size()); }

private:
    std::vector<PickHit> hits_;
};

class QueryResult final : public SceneQueryResult {
public:
    explicit QueryResult(std::vector<SceneQueryHit> hits) : hits_(std::move(hits)) {}

    const SceneQueryHit* item() const override { return hits_.data(); }
    int count() const override { return static_cast<int>(hits_.size()); }
    void release() override { delete this; }

private:
    std::vector<SceneQueryHit> hits_;
};

} // namespace

std::optional<PickHit> pickNearest(Node& root, const PickRay& ray)
{
    const Ray path(ray.origin.xyz(), ray.direction.xyz());
    std::optional<PickHit> nearest;
    root.forEachShown([&](Node& node) {
        const MeshObject* mesh = node.carried<MeshObject>();
        if (!mesh || !mesh->flags.picked)
            return;
        // The best distance so far becomes the next mesh's limit. A hit at exactly that distance
        // still counts, so of two equal ones the later in the walk wins.
        if (const auto hit = hitMesh(node, *mesh, path, nearest ? nearest->distance : ray.maxDistance))
            nearest = hit;
    });
    return nearest;
}

std::vector<PickHit> pickAtPoint(Node& root, const PickRay& ray)
{
    const std::optional<PickHit> nearest = pickNearest(root, ray);
    if (!nearest)
        return {};
    std::vector<PickHit> hits{*nearest};
    if (static_cast<Node*>(nearest->node)->carried<MeshObject>()->isDrawn())
        return hits;
    // pickAll ignores the flags, so picked is tested again here. With an unseen area at 3 and
    // pickable meshes at 5 and 9, the answer is 3, 5, 9.
    for (const PickHit& behind : pickAll(root, ray))
        if (behind.node != nearest->node && behind.distance >= nearest->distance &&
            static_cast<Node*>(behind.node)->carried<MeshObject>()->flags.picked)
            hits.push_back(behind);
    return hits;
}

std::vector<PickHit> pickAll(Node& root, const PickRay& ray)
{
    const Ray path(ray.origin.xyz(), ray.direction.xyz());
    std::vector<PickHit> hits;
    root.forEachShown([&](Node& node) {
        if (const MeshObject* mesh = node.carried<MeshObject>())
            if (const auto hit = hitMesh(node, *mesh, path, ray.maxDistance))
                hits.push_back(*hit);
    });
    // Stable, so meshes at the same distance stay in the order of the walk.
    std::ranges::stable_sort(hits, {}, &PickHit::distance);
    return hits;
}

std::vector<SceneQueryHit> queryTriangles(Node& root, SceneQueryVisitor& visitor)
{
    std::vector<SceneQueryHit> hits;
    root.forEachShown([&](Node& node) {
        const MeshObject* mesh = node.carried<MeshObject>();
        // The box is tested last, so the visitor is not asked about meshes that do not collide.
        if (!mesh || !mesh->flags.collides ||
            !visitor.testNodeBox(transformBox(node.worldMatrix(), mesh->boundingBox())))
            return;

        // Must come before the subsets: the boxes and triangles that follow are in the mesh's own
        // frame, and this matrix relates them to the world.
        visitor.enterNode(node.worldMatrix());
        for (const auto& subset : mesh->subsets()) {
            const auto enters = [&](const BoundingBox& box) { return visitor.testLocalBox(box); };
            const auto visit = [&](const Triangle& triangle) {
                if (visitor.testTriangle(triangle.a, triangle.b, triangle.c))
                    hits.push_back({&node, subset.get(), triangle.number});
            };
            if (const Geometry* geometry = subset->geometry())
                geometry->tree().search(enters, visit);
        }
    });
    return hits;
}

PickResult handOver(std::vector<PickHit> hits)
{
    return {.ownsList = true, .list = new HitList(std::move(hits))};
}

// The caller owns the result and ends it with release().
SceneQueryResult* handOver(std::vector<SceneQueryHit> hits)
{
    return new QueryResult(std::move(hits));
}

} // namespace ferrovane::engine
