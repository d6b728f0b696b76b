#pragma once

#include <cmath>
#include <numbers>

namespace ferrovane {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kRadiansPerDegree = 0.017453292f;
inline constexpr float kDegreesPerRadian = 57.295776f;

struct Vec2 {
    float x = 0;
    float y = 0;

    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
    friend constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    constexpr Vec3& operator+=(Vec3 v) { return *this = *this + v; }
    constexpr Vec3& operator-=(Vec3 v) { return *this = *this - v; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

/// A point (w = 1) or a direction (w = 0), as matrices and the host take them. Do the sums in Vec3.
struct Vec4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vec3 xyz() const { return {x, y, z}; }
    friend constexpr bool operator==(const Vec4&, const Vec4&) = default;
};

inline constexpr Vec3 kUp{0, 1, 0};

constexpr Vec4 asPoint(Vec3 v)
{
    return {v.x, v.y, v.z, 1};
}
constexpr Vec4 asDirection(Vec3 v)
{
    return {v.x, v.y, v.z, 0};
}

constexpr float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float lengthSquared(Vec3 v)
{
    return dot(v, v);
}
constexpr float distanceSquared(Vec3 a, Vec3 b)
{
    return lengthSquared(a - b);
}
inline float length(Vec3 v)
{
    return std::sqrt(lengthSquared(v));
}
constexpr Vec3 lerp(Vec3 from, Vec3 to, float share)
{
    return from + (to - from) * share;
}
inline bool isFinite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The unit vector along v. The zero vector has no direction and stays zero.
[[nodiscard]] inline Vec3 normalizeVec3(Vec3 v)
{
    const float size = length(v);
    return size > 0 ? v * (1 / size) : Vec3{};
}

/// Unlike std::clamp these accept lo above hi, and lo wins. It also stands in for a NaN.
constexpr float clampFloat(float x, float lo, float hi)
{
    const float capped = hi < x ? hi : x;
    return capped > lo ? capped : lo;
}

constexpr double clampDouble(double x, double lo, double hi)
{
    const double capped = hi < x ? hi : x;
    return capped > lo ? capped : lo;
}

/// Cuts the fraction off. What an int cannot hold becomes the nearest that it can, a NaN the lowest.
constexpr int truncateToInt(double x)
{
    return static_cast<int>(clampDouble(x, -2147483648.0, 2147483647.0));
}

} // namespace ferrovane
