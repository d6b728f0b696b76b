/*
 * Moves a sphere of radius 300 among boxes and checks where it stops, slides or passes, then tests
 * the distance from a point to a triangle by itself. The fixture registers its root node as the
 * collision root, and only boxes placed below that node may block the sphere. Most expected
 * positions follow from the radius and a gap of 30 that a move keeps from what it hits.
 */
#include "game/core/collision.h"
#include "game/core/handles.h"
#include "game/core/level_roots.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <random>

namespace ferrovane::test {
namespace {

constexpr float kRadius = 300;

struct Collision : testing::Test {
    TestHost world;
    SceneNode& root = world.addTransform("COLLISION ROOT");

    Collision() { LevelRoots::instance().collisionRoot = handleOf(&root); }

    /// Its face is the plane x = 1000.
    void addEastWall() { world.addBox("ms:east", {1000, -5000, -5000}, {1500, 5000, 5000}, &root); }

    // Returns the place where the sphere ends up. The budget limits the sweeps: with 1 it stops at
    // the first hit and does not slide.
    static Vec3 move(Vec3 from, Vec3 by, int budget = 5)
    {
        return CollideAndSlide({asPoint(from), asDirection(by), kRadius}, budget).xyz();
    }
};

testing::AssertionResult isNear(Vec3 actual, Vec3 expected)
{
    if (length(actual - expected) < 0.1f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is at " << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(Collision, StopsThirtyShortOfAWall)
{
    addEastWall();
    EXPECT_TRUE(isNear(move({0, 10, 20}, {600, 0, 0}), {600, 10, 20}));
    // The sphere touches at 1000 - 300 = 700 and stays 30 short of that; the move above ends at
    // 600 and never gets so far.
    EXPECT_TRUE(isNear(move({0, 10, 20}, {9000, 0, 0}), {670, 10, 20}));
}

TEST_F(Collision, SlidesAlongAWallWithAllOfItsSidewaysMotion)
{
    addEastWall();
    // The motion is 1500 long and touches at x = 700, z = 525. Backing off 30 along it takes 24
    // from x and 18 from z, and the slide then carries z on to the full 900.
    EXPECT_TRUE(isNear(move({0, 0, 0}, {1200, 0, 900}), {700 - 24, 0, 900}));
    EXPECT_TRUE(isNear(move({0, 0, 0}, {1200, 0, 900}, 1), {700 - 24, 0, 525 - 18}));
}

TEST_F(Collision, SettlesInACornerOfWallsThatNodesHavePlaced)
{
    addEastWall();
    SceneNode& turned =
        world.addTransform("tr:north", makeRotationY(kPi / 2) * makeTranslation({0, 0, 2000}), &root);
    world.addBox("ms:north", {0, -5000, -5000}, {500, 5000, 5000}, &turned);

    Vec3 position;
    for (int frame = 0; frame < 100; ++frame)
        position = move(position, {170, 0, 130});
    // Touching would be at x = 700 and z = 1700, so the range allows a gap from 0 to 30 at each
    // wall.
    EXPECT_NEAR(position.x, 685, 15.01);
    EXPECT_NEAR(position.z, 1685, 15.01);
}

TEST_F(Collision, MeetsEdgesAndCorners)
{
    world.addBox("ms:block", {1000, -1000, -1000}, {2000, 0, 0}, &root);

    // Passing 180 from the edge or the corner, a sphere of 300 touches it 240 early.
    for (const auto& [start, contact] :
         {std::pair<Vec3, Vec3>{{0, 180, -500}, {1000, 0, -500}}, {{0, 108, 144}, {1000, 0, 0}}}) {
        // By Pythagoras, 300 and 180 leave 240, hence a travel of 760; the corner's offsets of 108
        // and 144 also make 180. A sweep reports the touching position, without the gap of 30.
        const SweepResult result = SweepSphereAgainstScene({asPoint(start), {1500, 0, 0, 0}, kRadius});
        EXPECT_TRUE(result.hit);
        EXPECT_TRUE(isNear(result.travel.xyz(), {760, 0, 0}));
        EXPECT_TRUE(isNear(result.contactPoint.xyz(), contact));
    }
    // One unit above the reach of the top face, the sphere passes freely.
    EXPECT_TRUE(isNear(move({0, 301, -500}, {3000, 0, 0}), {3000, 301, -500}));
}

TEST_F(Collision, LetsASphereOutOfASolidAndIgnoresWhatIsNotBelowTheRoot)
{
    world.addBox("ms:hill", {-1000, -1000, -1000}, {1000, 1000, 1000}, &root);
    world.addBox("ms:train", {1500, -1000, -1000}, {1600, 1000, 1000});
    EXPECT_TRUE(isNear(move({}, {3000, 0, 0}), {3000, 0, 0}));

    EXPECT_TRUE(isGeometryInSphere({1299, 0, 0, 1}, kRadius));
    // The sphere also reaches into the train's box at 1500, which does not count outside the root.
    EXPECT_FALSE(isGeometryInSphere({1301, 0, 0, 1}, kRadius));
    // Within 300 of the faces along each axis, yet about 354 from the nearest edge.
    EXPECT_FALSE(isGeometryInSphere({1250, 1250, 0, 1}, kRadius));
}

TEST(CollisionGeometry, TheDistanceToATriangleIsThatOfItsNearestPoint)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-10, 10);
    const auto anyPoint = [&] { return Vec3{coordinate(random), coordinate(random), coordinate(random)}; };
    constexpr int kSteps = 60;

    for (int i = 0; i < 100; ++i) {
        Triangle triangle{anyPoint(), anyPoint(), anyPoint()};
        // Every tenth triangle collapses to a line, which must not upset the distance.
        if (i % 10 == 0)
            triangle.c = triangle.b;
        const Vec3 point = anyPoint();

        float nearest = FLT_MAX;
        for (float s = 0; s <= kSteps; ++s)
            for (float t = 0; s + t <= kSteps; ++t)
                nearest = std::min(nearest, length(triangle.a + (triangle.b - triangle.a) * (s / kSteps) +
                                                   (triangle.c - triangle.a) * (t / kSteps) - point));
        const float distance = std::sqrt(pointTriangleDistanceSq(triangle, point));
        // The sampled points all lie on the triangle, so their distance can only be too large. The
        // upper bound therefore allows just rounding, the lower one the coarseness of the grid.
        EXPECT_LE(distance, nearest + 0.001f);
        EXPECT_GT(distance, nearest - 0.2f);
    }
}

} // namespace
} // namespace ferrovane::test
