#include "base/bounding_box.h"
#include "base/colour.h"

#include <gtest/gtest.h>

#include <random>

namespace ferrovane {
namespace {

void expectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_LT(length(actual - expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(Matrix, QuarterTurnsGoTheirOwnWays)
{
    expectNear(transformPoint(makeRotationX(kPi / 2), {0, 1, 2}), {0, -2, 1});
    expectNear(transformPoint(makeRotationY(kPi / 2), {1, 0, 2}), {-2, 0, 1});
    expectNear(transformPoint(makeRotationZ(kPi / 2), {1, 2, 0}), {-2, 1, 0});
}

TEST(Matrix, WhatIsMultipliedInActsFirstAndDirectionsDoNotMove)
{
    Matrix4 m = makeTranslation({10, 0, 0});
    preMultiplyMatrix4(m, makeRotationY(kPi / 2));

    expectNear(transformPoint(m, {1, 0, 0}), {10, 0, 1});
    expectNear(transformDirection(m, {1, 0, 0, 0}).xyz(), {0, 0, 1});
    EXPECT_EQ(transformDirection(m, {0, 0, 0, 1}), (Vec4{10, 0, 0, 0}));
}

TEST(Matrix, TheInverseUndoesAnyRegularMatrix)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-1, 1);
    for (int round = 0; round < 100; ++round) {
        // A strong diagonal keeps it far from singular.
        const auto a = [&] { return any(random); };
        const Matrix4 m{{{{5, a(), a(), a()}, {a(), -5, a(), a()}, {a(), a(), 5, a()}, {a(), a(), a(), 5}}}};
        const Matrix4 product = m * invertMatrix4(m);
        for (int row = 0; row < 4; ++row) {
            expectNear(product.rows[row].xyz(), Matrix4{}.rows[row].xyz());
            EXPECT_NEAR(product.rows[row].w, row == 3, 1e-4);
        }
    }
    EXPECT_EQ(invertMatrix4(makeScale(0)), Matrix4{});
}

TEST(BoundingBox, HoldsItsTurnedCorners)
{
    const BoundingBox box{{0, 0, 0, 1}, {4, 2, 1, 1}};
    const BoundingBox turned = transformBox(makeRotationZ(kPi / 2) * makeTranslation({10, 0, 0}), box);

    expectNear(turned.min.xyz(), {8, 0, 0});
    expectNear(turned.max.xyz(), {10, 4, 1});
    EXPECT_TRUE(transformBox(makeScale(2), {}).isEmpty());
}

TEST(Numbers, StayInRangeWhateverComesIn)
{
    EXPECT_EQ(clampFloat(5, 0, 1), 1);
    EXPECT_EQ(clampFloat(NAN, 0, 1), 0);
    EXPECT_EQ(clampFloat(0.5, 1, 0), 1);
    EXPECT_EQ(truncateToInt(-2.9), -2);
    EXPECT_EQ(truncateToInt(INFINITY), INT32_MAX);
    EXPECT_EQ(truncateToInt(NAN), INT32_MIN);
    EXPECT_EQ(normalizeVec3({}), Vec3{});
}

TEST(Colour, RoundsToTheEvenByteWithRedLowest)
{
    EXPECT_EQ(Colour32::fromFloats(1, 0.5, 0, 1).word(), 0xFF0080FFu);
    EXPECT_EQ(Colour32::fromFloats(2, -1, NAN, 0.25).word(), 0x400000FFu);
    EXPECT_EQ((Colour32{1, 3, 5, 255}.scale(0.5)), (Colour32{0, 2, 2, 128}));
    EXPECT_EQ(Colour32::lerp({200, 0, 0, 0}, {100, 40, 0, 0}, 0.25), (Colour32{125, 30, 0, 0}));
}

} // namespace
} // namespace ferrovane
