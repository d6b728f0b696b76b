#pragma once

#include "base/vector.h"

#include <array>
#include <span>

namespace ferrovane {

/// A frame for row vectors: rows 0 to 2 are its X, Y and Z axes, row 3 is its translation.
/// In the product a * b, a acts first. A new matrix is the identity.
struct Matrix4 {
    std::array<Vec4, 4> rows{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    constexpr Vec3 xAxis() const { return rows[0].xyz(); }
    constexpr Vec3 yAxis() const { return rows[1].xyz(); }
    constexpr Vec3 zAxis() const { return rows[2].xyz(); }
    constexpr Vec3 translation() const { return rows[3].xyz(); }
    constexpr void setTranslation(Vec3 t) { rows[3] = asPoint(t); }

    friend constexpr bool operator==(const Matrix4&, const Matrix4&) = default;
};

constexpr Vec4 transformVec4(const Matrix4& m, const Vec4& v)
{
    const auto& [a, b, c, d] = m.rows;
    return {v.x * a.x + v.y * b.x + v.z * c.x + v.w * d.x, v.x * a.y + v.y * b.y + v.z * c.y + v.w * d.y,
            v.x * a.z + v.y * b.z + v.z * c.z + v.w * d.z, v.x * a.w + v.y * b.w + v.z * c.w + v.w * d.w};
}

/// As transformVec4, but the answer's w is 0.
constexpr Vec4 transformDirection(const Matrix4& m, const Vec4& v)
{
    return asDirection(transformVec4(m, v).xyz());
}

constexpr Vec3 transformPoint(const Matrix4& m, Vec3 p)
{
    return transformVec4(m, asPoint(p)).xyz();
}
constexpr Vec3 transformVector(const Matrix4& m, Vec3 v)
{
    return transformVec4(m, asDirection(v)).xyz();
}

/// `out` holds at least as many vectors as `in`, and may be the same array.
constexpr void transformVec4Array(std::span<Vec4> out, std::span<const Vec4> in, const Matrix4& m)
{
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = transformVec4(m, in[i]);
}

constexpr Matrix4 operator*(const Matrix4& first, const Matrix4& second)
{
    return {{transformVec4(second, first.rows[0]), transformVec4(second, first.rows[1]),
             transformVec4(second, first.rows[2]), transformVec4(second, first.rows[3])}};
}

/// p * m: p acts first.
constexpr Matrix4 multiplyMatrix4(const Matrix4& m, const Matrix4& p)
{
    return p * m;
}

/// Makes p act before m, in place.
constexpr Matrix4& preMultiplyMatrix4(Matrix4& m, const Matrix4& p)
{
    return m = multiplyMatrix4(m, p);
}

/// The axes are taken as they come: neither normalised nor made orthogonal.
constexpr Matrix4 makeBasisMatrix(Vec3 xAxis, Vec3 yAxis, Vec3 zAxis, Vec3 translation = {})
{
    return {{asDirection(xAxis), asDirection(yAxis), asDirection(zAxis), asPoint(translation)}};
}

constexpr Matrix4 makeTranslation(Vec3 t)
{
    return makeBasisMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, t);
}
constexpr Matrix4 makeScale(float s)
{
    return makeBasisMatrix({s, 0, 0}, {0, s, 0}, {0, 0, s});
}

/// A positive angle, in radians, turns +Y towards +Z.
Matrix4 makeRotationX(float angle);
/// A positive angle turns +X towards +Z: the opposite hand to the other two.
Matrix4 makeRotationY(float angle);
/// A positive angle turns +X towards +Y.
Matrix4 makeRotationZ(float angle);

Matrix4 transposeMatrix4(const Matrix4& m);

/// The inverse, or the identity when m is singular.
Matrix4 invertMatrix4(const Matrix4& m);

bool isFinite(const Matrix4& m);

/// Whether it turns a left hand into a right one.
inline bool mirrors(const Matrix4& m)
{
    return dot(cross(m.xAxis(), m.yAxis()), m.zAxis()) < 0;
}

} // namespace ferrovane
