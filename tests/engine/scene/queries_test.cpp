/*
 * Compares the engine's picks and scene queries with a plain search through every triangle, then
 * checks by hand-placed boxes what a pick may pass through. Random triangles are handed to the
 * engine as meshes and kept as a list in world space, so both sides see the same geometry. A pick
 * goes through a camera and a point on the screen, while a scene query is steered by a visitor
 * that accepts or turns down boxes and triangles. The random source has a fixed seed, which makes
 * a failure repeatable.
 */
#include "engine/scene/mesh.h"
#include "game/core/nodes.h"
#include "game/core/pick.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace ferrovane::test {
namespace {

class Queries : public testing::Test, public TestHost {
protected:
    // The number is the triangle's place within its own mesh, and the corners are in world space.
    struct WorldTriangle {
        SceneNode* node;
        int number;
        std::array<Vec3, 3> corners;
    };

    Vec3 randomVector(float reach)
    {
        std::uniform_real_distribution<float> along(-reach, reach);
        // Braces evaluate from left to right, so the three draws keep their order and the sequence
        // does not depend on the compiler.
        return {along(random_), along(random_), along(random_)};
    }

    /// Meshes of loose triangles, each turned and moved.
    std::vector<WorldTriangle> scatterTriangles()
    {
        std::vector<WorldTriangle> all;
        for (int mesh = 0; mesh < 8; ++mesh) {
            std::vector<Vec3> corners;
            for (int i = 0; i < 150; ++i) {
                const Vec3 middle = randomVector(1000);
                // The third corner is the middle itself and the others lie within 200 of it on
                // each axis, which keeps the triangles small against the space they are scattered
                // in.
                corners.insert(corners.end(),
                               {middle + randomVector(200), middle + randomVector(200), middle});
            }
            const Vec3 turn = randomVector(kPi);
            const Matrix4 place =
                makeRotationX(turn.x) * makeRotationY(turn.y) * makeTranslation(randomVector(800));
            SceneNode& node = addMesh("ms:loose", corners, &addTransform("tr:loose", place));
            // Three corners in a row make one triangle, so the corner at 6 begins triangle 2.
            // Query hits are compared by this number.
            for (std::size_t i = 0; i < corners.size(); i += 3)
                all.push_back({&node,
                               static_cast<int>(i / 3),
                               {transformPoint(place, corners[i]), transformPoint(place, corners[i + 1]),
                                transformPoint(place, corners[i + 2])}});
        }
        return all;
    }

    std::string nameAt(float x, float y)
    {
        // Screen positions run from 0 to 1, with y growing downwards.
        const Pick pick(engine.pick(DisplayLayer::World, {x, y, 1}));
        return pick.hits().empty() ? "" : pick.hits()[0].node->name();
    }

private:
    std::mt19937 random_{7};
};

/// By the triangle's plane and the sides of its edges, which is not how the engine does it.
std::optional<float> distanceTo(const std::array<Vec3, 3>& t, Vec3 origin, Vec3 direction)
{
    const Vec3 normal = cross(t[1] - t[0], t[2] - t[0]);
    // The distance along the ray to the triangle's plane. A parallel ray divides by zero, and the
    // infinity or NaN that results never passes as a hit, because the caller wants less than
    // FLT_MAX.
    const float distance = dot(t[0] - origin, normal) / dot(direction, normal);
    const Vec3 point = origin + direction * distance;
    // The point must lie on the inner side of all three edges. The normal comes from the same
    // corners, so either winding works and triangles are hit from behind as well.
    for (int i = 0; i < 3; ++i)
        if (dot(cross(t[(i + 1) % 3] - t[i], point - t[i]), normal) < 0)
            return std::nullopt;
    // A plane behind the origin gives a negative distance, which is no hit.
    return distance > 0 ? std::optional(distance) : std::nullopt;
}

TEST_F(Queries, APickAgreesWithTryingEveryTriangle)
{
    const std::vector<WorldTriangle> triangles = scatterTriangles();
    Transform& camera = *transformOfNode(addCamera("cam").parent());

    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        const Vec3 turn = randomVector(kPi);
        camera.setMatrix(makeRotationX(turn.x) * makeRotationY(turn.y) * makeTranslation(randomVector(1000)));
        const Vec3 origin = camera.matrix().translation();

        PickHit nearest{nullptr, FLT_MAX, {}};
        for (const WorldTriangle& triangle : triangles)
            if (const auto d = distanceTo(triangle.corners, origin, camera.matrix().zAxis());
                d && *d < nearest.distance)
                nearest = {triangle.node, *d, asPoint(origin + camera.matrix().zAxis() * *d)};

        // The middle of the screen looks straight along the camera's z axis, the same ray as the
        // one tried above.
        const Pick pick(engine.pick(DisplayLayer::World, {0.5f, 0.5f, 1}));
        // A pick reports the nearest hit alone, so there is one or none.
        ASSERT_EQ(pick.hits().size(), nearest.node ? 1u : 0u) << "ray " << i;
        if (nearest.node) {
            EXPECT_EQ(pick.hits()[0].node, nearest.node);
            EXPECT_LT(length(pick.hits()[0].point.xyz() - nearest.point.xyz()), 0.5);
            ++hits;
        }
    }
    // Without enough rays that hit something, the agreement above would prove little.
    EXPECT_GT(hits, 100);
}

/// Accepts the triangles whose first corner lies in a sphere.
class CornerInSphere final : public SceneQueryVisitor {
public:
    static constexpr float kRadius = 400;

    explicit CornerInSphere(Vec3 centre) : centre_(centre) {}

    bool testNodeBox(const BoundingBox& box) override { return touches(box, centre_); }
    // From here on boxes and corners come in the node's own space, so the centre is carried there
    // once and not every corner into the world. The radius is used unchanged, which holds only for
    // nodes that are turned and moved but not scaled.
    void enterNode(const Matrix4& world) override { local_ = transformPoint(invertMatrix4(world), centre_); }
    bool testLocalBox(const BoundingBox& box) override { return touches(box, local_); }
    bool testTriangle(Vec3 a, Vec3, Vec3) override
    {
        // Counts the triangles that the box tests let through, as a measure of how much work the
        // query saved.
        ++offered;
        return length(a - local_) < kRadius;
    }

    std::size_t offered = 0;

private:
    static bool touches(const BoundingBox& box, Vec3 p)
    {
        // Clamping gives the point of the box closest to p: with x from -1 to 1 and p at 5 it is
        // 1, a distance of 4. A p inside the box stays where it is, at distance zero.
        const Vec3 nearest{std::clamp(p.x, box.min.x, box.max.x), std::clamp(p.y, box.min.y, box.max.y),
                           std::clamp(p.z, box.min.z, box.max.z)};
        // The box test includes the radius itself and the triangle test does not, so a box is
        // never turned down while it holds a triangle that would be accepted.
        return length(nearest - p) <= kRadius;
    }

    Vec3 centre_;
    Vec3 local_;
};

TEST_F(Queries, ASphereQueryAgreesWithTryingEveryTriangleAndTriesFew)
{
    const std::vector<WorldTriangle> triangles = scatterTriangles();
    std::size_t total = 0;
    for (int i = 0; i < 100; ++i) {
        const Vec3 centre = randomVector(1200);
        std::set<std::pair<SceneNode*, int>> expected;
        for (const WorldTriangle& triangle : triangles)
            if (length(triangle.corners[0] - centre) < CornerInSphere::kRadius)
                expected.insert({triangle.node, triangle.number});

        CornerInSphere visitor(centre);
        SceneQueryResult* result = engine.queryScene(visitor, kWorldRootHandle);
        std::set<std::pair<SceneNode*, int>> found;
        // The hits are read out before the result is released. A set makes their order irrelevant.
        for (const SceneQueryHit& hit : std::span(result->item(), result->count()))
            found.insert({hit.node, hit.triangle});
        result->release();

        ASSERT_EQ(found, expected);
        // Fewer than 400 of the 1200 triangles may be offered, which fails if the boxes stop
        // narrowing the search.
        EXPECT_LT(visitor.offered, triangles.size() / 3);
        total += found.size();
    }
    EXPECT_GT(total, 500u);
}

TEST_F(Queries, LeftIsLeftAndOnlyMasksAndTheIntangibleLetAPickThrough)
{
    addCamera("cam");
    addBox("upper left", {-900, 100, 1000}, {-100, 900, 1100});
    // The wall stands behind everything and fills the view, so whatever lets the pick through
    // shows up as a hit on it.
    addBox("wall", {-5000, -5000, 3000}, {5000, 5000, 3100});
    SceneNode& mask = addNode("mask", ClassId::Mask);
    Mesh& pane = *meshOfNode(&addBox("pane", {-50, -50, 500}, {50, 50, 500}, &mask));
    EXPECT_EQ(nameAt(0.2f, 0.2f), "upper left");
    EXPECT_EQ(nameAt(0.8f, 0.2f), "wall");
    EXPECT_EQ(nameAt(0.2f, 0.8f), "wall");

    // A mesh that is not drawn still stops a pick; only the mask or the intangible state lets it
    // through.
    pane.setDrawn(false);
    EXPECT_EQ(nameAt(0.5f, 0.5f), "pane");
    objectOfNode<Mask>(&mask)->setBits(Mask::kHidden);
    EXPECT_EQ(nameAt(0.5f, 0.5f), "wall");
    // The mask is shown again so that the next result depends on the mesh state alone.
    objectOfNode<Mask>(&mask)->setBits(Mask::kShown);
    pane.setState(MeshState::Intangible);
    EXPECT_EQ(nameAt(0.5f, 0.5f), "wall");

    const Pick all(engine.pickRay({}, kWorldRootHandle));
    ASSERT_EQ(all.hits().size(), 2u) << "a ray meets even the intangible";
    // The nearer hit comes first.
    EXPECT_EQ(all.hits()[0].node->name(), "pane");
}

TEST_F(Queries, RewrittenGeometryIsSeenAndNonsenseInItIsPassedOver)
{
    addCamera("cam");
    const Vec3 corners[] = {{-10, -10, 100}, {10, -10, 100}, {0, 10, 100}};
    GeometryBuffer& buffer = *meshOfNode(&addMesh("sheet", corners))->subset(0)->geometry();
    EXPECT_EQ(nameAt(0.5f, 0.5f), "sheet");

    // The buffer has three vertices, so this index names none and the triangle must be skipped
    // without reading past the end.
    buffer.lockIndices()[2] = 60000;
    buffer.setBounds(nullptr);
    EXPECT_EQ(nameAt(0.5f, 0.5f), "");

    // The index is put right first, so that the NaN is the only thing left that can make the pick
    // miss.
    buffer.lockIndices()[2] = 2;
    buffer.lockPositions()[0].x = NAN;
    buffer.setBounds(nullptr);
    EXPECT_EQ(nameAt(0.5f, 0.5f), "");
}

} // namespace
} // namespace ferrovane::test
