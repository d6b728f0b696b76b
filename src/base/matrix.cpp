/*
 * Builds rotations as frames of three axes, and transposes, inverts and checks whole 4 x 4
 * matrices. Vectors are rows here, so each row of a rotation is the place where one unit axis
 * lands. The inverse needs the transpose for its last step, and no function keeps any state.
 */
#include "base/matrix.h"

#include <algorithm>

namespace ferrovane {

Matrix4 makeRotationX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return makeBasisMatrix({1, 0, 0}, {0, c, s}, {0, -s, c});
}

Matrix4 makeRotationY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return makeBasisMatrix({c, 0, s}, {0, 1, 0}, {-s, 0, c});
}

Matrix4 makeRotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return makeBasisMatrix({c, s, 0}, {-s, c, 0}, {0, 0, 1});
}

Matrix4 transposeMatrix4(const Matrix4& m)
{
    const auto& [a, b, c, d] = m.rows;
    return {{{{a.x, b.x, c.x, d.x}, {a.y, b.y, c.y, d.y}, {a.z, b.z, c.z, d.z}, {a.w, b.w, c.w, d.w}}}};
}

// Cramer's rule, with the twelve 2 x 2 minors gathered into four vectors.
Matrix4 invertMatrix4(const Matrix4& m)
{
    const auto& [a, b, c, d] = m.rows;
    const Vec3 s = cross(a.xyz(), b.xyz());
    const Vec3 t = cross(c.xyz(), d.xyz());
    const Vec3 u = a.xyz() * b.w - b.xyz() * a.w;
    const Vec3 v = c.xyz() * d.w - d.xyz() * c.w;

    const float determinant = dot(s, v) + dot(t, u);
    // Only an exact zero counts as singular: a nearly flat matrix gets very large entries, and a
    // NaN determinant passes this test and spreads into the result.
    if (determinant == 0)
        return {};

    const float scale = 1 / determinant;
    const auto column = [scale](Vec3 top, float bottom) {
        return Vec4{top.x * scale, top.y * scale, top.z * scale, bottom * scale};
    };
    // The four vectors built here are the columns of the inverse, so the transpose puts them in
    // their places.
    return transposeMatrix4({{column(cross(b.xyz(), v) + t * b.w, -dot(b.xyz(), t)),
                              column(cross(v, a.xyz()) - t * a.w, dot(a.xyz(), t)),
                              column(cross(d.xyz(), u) + s * d.w, -dot(d.xyz(), s)),
                              column(cross(u, c.xyz()) - s * c.w, dot(c.xyz(), s))}});
}

bool isFinite(const Matrix4& m)
{
    return std::ranges::all_of(m.rows,
                               [](const Vec4& row) { return isFinite(row.xyz()) && std::isfinite(row.w); });
}

} // namespace ferrovane
