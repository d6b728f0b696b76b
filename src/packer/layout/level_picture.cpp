/*
 * Renders a package to a picture in software, with a depth buffer and one flat colour for each
 * triangle. photograph walks the tree of nodes from the root, multiplying placements on the way
 * down, and projects and fills the surfaces of drawn meshes, leaving out the sky. Nearness is kept
 * for each sample, so the order of the nodes matters only where depths are equal. Once all is
 * exposed, develop averages the samples into pixels.
 */
#include "packer/layout/level_picture.h"

#include "packer/layout/level_scene.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

constexpr int kSamples = 2; // along each side of a pixel
constexpr Colour32 kBackdrop = rgb(0xcfe2ee);

class Film {
public:
    // nearness_ takes its size from samples_ and so has to stay declared after it. Its initial
    // zeros stand for infinitely far.
    Film(const Matrix4& camera, int width, int height)
        : view_(invertMatrix4(camera)), samples_{width * kSamples, height * kSamples,
                                                 std::vector(static_cast<std::size_t>(width * height *
                                                                                      kSamples * kSamples),
                                                             kBackdrop)},
          nearness_(samples_.pixels.size())
    {
    }

    // The matrix is passed by value, so a node's placement reaches its children but not its
    // siblings.
    void expose(const Package& package, NodeId id, Matrix4 world)
    {
        const Node& node = package.node(id);
        if (const auto* placement = std::get_if<Matrix4>(&node.content))
            world = *placement * world;
        if (const auto* mesh = std::get_if<MeshId>(&node.content); mesh && package.mesh(*mesh).flags.drawn)
            for (const Surface& surface : package.mesh(*mesh).surfaces)
                if (surface.material.sky.empty())
                    expose(surface, world);
        for (const NodeId child : node.children)
            expose(package, child, world);
    }

    Picture develop() const
    {
        Picture picture{samples_.width / kSamples, samples_.height / kSamples};
        for (int y = 0; y < samples_.height; y += kSamples)
            for (int x = 0; x < samples_.width; x += kSamples) {
                // Averages two neighbours in each of two rows, four samples to a pixel, which fits
                // a kSamples of 2 only.
                const auto row = [&](int at) {
                    return Colour32::lerp(samples_.at(x, at), samples_.at(x + 1, at), 0.5f);
                };
                picture.pixels.push_back(Colour32::lerp(row(y), row(y + 1), 0.5f));
            }
        return picture;
    }

private:
    void expose(const Surface& surface, const Matrix4& world)
    {
        for (const Triangle& triangle : surface.triangles) {
            const Vec3 normal = normalizeVec3(transformVector(world, areaNormal(triangle)));
            // A face turned away from the sun still gets 0.62; an unlit material takes 1 instead.
            // The whole triangle is painted in the colour of its first corner.
            const float light = 0.62f + 0.52f * std::max(0.0f, -dot(normal, kSunDirection));
            const auto project = [&](const Vertex& corner) {
                return toFilm(transformPoint(view_, transformPoint(world, corner.position)));
            };
            fill(project(triangle[0]), project(triangle[1]), project(triangle[2]),
                 shade(triangle[0].colour, surface.material.lit ? light : 1));
        }
    }

    /// In samples, with the inverse of the depth as z.
    Vec3 toFilm(Vec3 seen) const
    {
        // The inverse of the depth changes linearly across the film, which the depth itself does
        // not, so fill can interpolate it with plain weights.
        const float halfHeight = static_cast<float>(samples_.height) / 2;
        const float scale = halfHeight / std::tan(kVerticalFieldOfView / 2) / seen.z;
        return {static_cast<float>(samples_.width) / 2 + seen.x * scale, halfHeight - seen.y * scale,
                1 / seen.z};
    }

    /// What faces away or reaches behind the camera is left out.
    void fill(Vec3 a, Vec3 b, Vec3 c, Colour32 colour)
    {
        const auto area = [](const Vec3& p, const Vec3& q, float x, float y) {
            return (p.x - x) * (q.y - y) - (p.y - y) * (q.x - x);
        };
        const float whole = area(a, b, c.x, c.y);
        // A triangle with even one corner behind the camera is dropped whole, not clipped. The
        // negated test also turns away an area that is not a number, and an area of 0 never
        // becomes the divisor below.
        if (!(whole > 0) || std::min({a.z, b.z, c.z}) <= 0)
            return;
        const int left = std::max(0, truncateToInt(std::min({a.x, b.x, c.x})));
        const int right = std::min(samples_.width - 1, truncateToInt(std::max({a.x, b.x, c.x})));
        const int top = std::max(0, truncateToInt(std::min({a.y, b.y, c.y})));
        const int bottom = std::min(samples_.height - 1, truncateToInt(std::max({a.y, b.y, c.y})));
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) {
                const auto x = static_cast<float>(column);
                const auto y = static_cast<float>(row);
                const Vec3 weights{area(b, c, x, y), area(c, a, x, y), area(a, b, x, y)};
                // The weights add up to whole, so at corner a this gives a.z. On equal nearness
                // the triangle painted earlier keeps the sample.
                const float near = dot(weights, {a.z, b.z, c.z}) / whole;
                float& nearest = nearness_[row * samples_.width + column];
                if (weights.x >= 0 && weights.y >= 0 && weights.z >= 0 && near > nearest) {
                    nearest = near;
                    samples_.at(column, row) = colour;
                }
            }
    }

    Matrix4 view_;
    Picture samples_;
    std::vector<float> nearness_;
};

} // namespace

Picture photograph(const Package& package, const Matrix4& camera, int width, int height)
{
    Film film(camera, width, height);
    film.expose(package, Package::kRoot, {});
    return film.develop();
}

} // namespace ferrovane::packer
