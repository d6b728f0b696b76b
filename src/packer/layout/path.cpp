/*
 * Lays track and road lines as rows of points, and measures them. straight, curve and join each
 * start at end_, append points and move end_ on, so calls chain and their order is the line's
 * course. The measuring methods take the points as straight pieces and count distance on the map,
 * without height. poses samples poseAt at even steps, and frames thins those poses out.
 */
#include "packer/layout/path.h"

#include "packer/model/mesh_builder.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

// At least one step, even for a length of zero, so that share never divides by zero. 2.3 m takes
// three steps.
int stepsOver(float metres)
{
    return std::max(1, truncateToInt(std::ceil(metres)));
}

float share(int step, int steps)
{
    return static_cast<float>(step) / static_cast<float>(steps);
}

} // namespace

Pose Pose::turned(float degrees) const
{
    const float angle = degrees * kRadiansPerDegree;
    // Forward and left are at right angles, so this is a plain rotation: a pose facing east,
    // turned by 90, faces north.
    return {position, forward * std::cos(angle) + left() * std::sin(angle)};
}

Matrix4 Pose::groundFrame() const
{
    return frameAlong(forward, atHeight(position, 0));
}

Vec3 Pose::toLocal(Vec3 point) const
{
    // The sign flips because the ground frame has +X to the right. The height stays as it is,
    // since that frame stands at height 0.
    return {-dot(point - position, left()), point.y, dot(point - position, forward)};
}

Path& Path::straight(float metres)
{
    const int steps = stepsOver(metres);
    // Each point is measured from the unmoved end_, so rounding does not add up from step to step.
    for (int i = 1; i <= steps; ++i)
        points_.push_back(end_.moved(metres * share(i, steps)).position);
    end_ = end_.moved(metres);
    return *this;
}

Path& Path::curve(float degrees, float radius)
{
    const float toCentre = degrees > 0 ? radius : -radius;
    // The centre keeps the starting direction; turning it and stepping back by the radius gives
    // each point. From the origin facing east, curve(90, 10) has its centre at z = 10 and ends at
    // x = 10, z = 10, facing north, after 16 steps.
    const Pose centre = end_.moved(0, toCentre);
    const int steps = stepsOver(std::abs(degrees) * kRadiansPerDegree * radius);
    for (int i = 1; i <= steps; ++i) {
        end_ = centre.turned(degrees * share(i, steps)).moved(0, -toCentre);
        points_.push_back(end_.position);
    }
    return *this;
}

Path& Path::join(Pose to)
{
    // A cubic Bezier curve. With these handles it is as good as an arc wherever an arc would fit.
    const float chord = planDistance(end_.position, to.position);
    // Rounding can push the product just past 1, where acos would give NaN.
    const float turn = std::acos(clampFloat(dot(end_.forward, to.forward), -1, 1));
    // Straight ahead the handle is a third of the chord. For a quarter circle it is about 0.552 of
    // the radius, the usual value for an arc. The turn is at most 180 degrees, so the divisor
    // never falls below 1.5.
    const float handle = chord / (3 * std::cos(turn / 4) * std::cos(turn / 4));
    const Vec3 a = end_.position;
    const Vec3 b = end_.moved(handle).position;
    const Vec3 c = to.moved(-handle).position;
    const int steps = stepsOver(3 * handle);
    for (int i = 1; i < steps; ++i) {
        const float t = share(i, steps);
        const Vec3 middle = lerp(b, c, t);
        points_.push_back(lerp(lerp(lerp(a, b, t), middle, t), lerp(middle, lerp(c, to.position, t), t), t));
    }
    // The last point is the pose itself and not a computed one, so the next piece starts exactly
    // there.
    points_.push_back(to.position);
    end_ = to;
    return *this;
}

float Path::length() const
{
    float sum = 0;
    for (std::size_t i = 1; i < points_.size(); ++i)
        sum += planDistance(points_[i - 1], points_[i]);
    return sum;
}

Pose Path::poseAt(float distance) const
{
    constexpr float kAtTheEnd = 0.01f;
    if (distance < kAtTheEnd)
        return start_;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const float step = planDistance(points_[i - 1], points_[i]);
        // A distance less than 1 cm short of a point already counts to the next piece. This also
        // keeps a piece of length zero from being divided by. Beyond the last piece the answer is
        // end_, with the direction that was laid rather than that of the last chord.
        if (distance < step - kAtTheEnd)
            return {lerp(points_[i - 1], points_[i], distance / step), (points_[i] - points_[i - 1]) / step};
        distance -= step;
    }
    return end_;
}

std::vector<Pose> Path::poses(float spacing, float from, float to) const
{
    const int steps = stepsOver((to - from) / spacing);
    std::vector<Pose> result;
    for (int i = 0; i <= steps; ++i)
        result.push_back(poseAt(from + (to - from) * share(i, steps)));
    return result;
}

std::vector<Matrix4> Path::frames(float from, float to) const
{
    constexpr float kSpacing = 3;
    constexpr float kStraightOn = 0.99999f;
    const std::vector<Pose> all = poses(kSpacing, from, to);
    std::vector<Matrix4> result{all.front().groundFrame()};
    // A pose is kept if it is the last, or if the next one points more than about a quarter of a
    // degree away from the last frame kept. So a frame stands where a bend begins.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (i + 1 == all.size() || dot(result.back().zAxis(), all[i + 1].forward) < kStraightOn)
            result.push_back(all[i].groundFrame());
    return result;
}

float Path::distanceTo(Vec3 point) const
{
    float nearest = FLT_MAX;
    for (const Vec3& p : points_)
        nearest = std::min(nearest, (p.x - point.x) * (p.x - point.x) + (p.z - point.z) * (p.z - point.z));
    return std::sqrt(nearest);
}

float Path::tightestRadius() const
{
    // The first and the last direction count too: a join to a place behind its start is a straight line.
    float tightest = FLT_MAX;
    Vec3 before = start_.forward;
    for (std::size_t i = 1; i <= points_.size(); ++i) {
        const Vec3 step = i < points_.size() ? points_[i] - points_[i - 1] : end_.forward;
        // The change between two unit directions is close to the angle in radians: 1 m of line
        // that turns by 0.02 has a radius of 50 m. The name is qualified because Path::length
        // would hide the function.
        const float turn = ferrovane::length(normalizeVec3(step) - before);
        if (turn > 0)
            tightest = std::min(tightest, ferrovane::length(step) / turn);
        before = normalizeVec3(step);
    }
    return tightest;
}

} // namespace ferrovane::packer
