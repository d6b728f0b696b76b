#pragma once

#include "game/environment/particles/particle_pool.h"
#include "game/environment/particles/polygon_template.h"
#include "host/mesh.h"
#include "host/scene.h"

#include <array>
#include <span>

namespace ferrovane {

/// Unlit, blended, and coloured by its vertices.
Material& createParticleMaterial(std::string_view texture, BlendMode blendMode, ObjectLayer layer);

/// The cosine (x) and sine (y) of an angle, as exact as std::cos and std::sin to within 2e-7, and inline:
/// every particle is turned by its own angle in every frame. Beyond a few thousand radians it falls back
/// on the library.
inline Vec2 cosSinOf(float angle)
{
    constexpr float kLargest = 8192;
    if (!(std::abs(angle) <= kLargest))
        return {std::cos(angle), std::sin(angle)};

    // The nearest quarter turn, found by letting the addition round it, and what is left of the angle. The
    // quarter turn is taken off in three parts, each short enough to be multiplied without a rounding.
    constexpr float kRounding = 12582912.0f; // 1.5 * 2^23
    const float quarters = (angle * (2 / kPi) + kRounding) - kRounding;
    const float x = ((angle - quarters * 1.5703125f) - quarters * 4.837512969970703125e-4f) -
                    quarters * 7.54978995489188216e-8f;

    // Polynomials that hold for |x| up to pi/4
    const float x2 = x * x;
    const float sine = x + x * x2 * (-1.6666654611e-1f + x2 * (8.3321608736e-3f + x2 * -1.9515295891e-4f));
    const float cosine =
        1 - 0.5f * x2 +
        x2 * x2 * (4.166664568298827e-2f + x2 * (-1.388731625493765e-3f + x2 * 2.443315711809948e-5f));

    // Each quarter turn swaps the two and changes a sign. They are picked by index, not by branches: the
    // quadrants of a cloud of particles follow no pattern that a processor could guess.
    const int quadrant = static_cast<int>(quarters) & 3;
    const std::array<float, 2> pair{cosine, sine};
    const int swapped = quadrant & 1;
    const auto signOf = [](int isNegative) { return static_cast<float>(1 - 2 * isNegative); };
    return {pair[swapped] * signOf(((quadrant + 1) >> 1) & 1),
            pair[swapped ^ 1] * signOf((quadrant >> 1) & 1)};
}

/// The frame of one particle's polygon: the axes, turned about Z by the angle and scaled by the size.
inline Matrix4 particleFrame(const Matrix4& axes, Vec3 position, float size, float angle)
{
    const Vec2 turn = cosSinOf(angle);
    const float c = size * turn.x;
    const float s = size * turn.y;
    return makeBasisMatrix(axes.xAxis() * c + axes.yAxis() * s, axes.yAxis() * c - axes.xAxis() * s,
                           axes.zAxis() * size, position);
}

/// A "PARTICLE_MESH" node that shows particles as copies of one polygon, in world coordinates.
/// The node and what it carries are the host's, and go with their parent.
class ParticleMesh {
public:
    /// The polygon must outlive the mesh. Drawing up to `capacity` particles allocates nothing.
    ParticleMesh(const PolygonTemplate& polygon, Material& material, int capacity, SceneNode& parent);

    /// Shows the listed particles in that order; `frameOf(index)` places each. Of more than 16-bit indices
    /// can name, the first are left out: they are the farthest.
    template <typename FrameOf>
    void show(std::span<const int> order, const ParticlePool& particles, FrameOf frameOf);
    /// The same, with every particle facing the camera from its place in `positions`.
    void buildFacingQuads(std::span<const int> order, const ParticlePool& particles,
                          std::span<const Vec3> positions, const Matrix4& camera);
    /// Until the next show.
    void hide() { mesh_->setDrawn(false); }

    /// Makes the mesh's node the parent's only child.
    void hangAloneUnder(SceneNode& parent);
    /// Grows the box by the live particles.
    void particleBounds(BoundingBox& box, const ParticlePool& particles) const;

private:
    /// How many of that many particles one buffer can hold.
    int fitting(std::size_t count) const;
    int vertexCount(int particles) const { return particles * static_cast<int>(polygon_->vertices.size()); }
    int triangleCount(int particles) const
    {
        return particles * static_cast<int>(polygon_->indices.size() / 3);
    }
    /// Sizes the buffer for the listed particles and writes all but their corners, which
    /// `writeCorners(index, out)` writes from `out` on, answering where it stopped.
    template <typename WriteCorners>
    void fill(std::span<const int> order, const ParticlePool& particles, WriteCorners writeCorners);
    static BoundingBox boxAround(std::span<const Vec4> points);
    void writeColours(std::span<const int> order, const ParticlePool& particles);
    void writeTexCoords(int count);
    void writeIndices(int count);

    const PolygonTemplate* polygon_;
    SceneNode* node_;
    Mesh* mesh_;
    GeometryBuffer* geometry_;

    /// A corner of the polygon laid on the camera's axes: the corner of a facing particle lies at
    /// cos * along + sin * across + size * depth from the particle's place.
    struct FacingCorner {
        Vec3 along;
        Vec3 across;
        Vec3 depth;
    };
    std::vector<FacingCorner> facingCorners_;
};

template <typename FrameOf>
void ParticleMesh::show(std::span<const int> order, const ParticlePool& particles, FrameOf frameOf)
{
    fill(order, particles, [&](int i, Vec4* out) {
        const Matrix4 frame = frameOf(i);
        for (const PolygonTemplate::Vertex& vertex : polygon_->vertices)
            *out++ = asPoint(transformPoint(frame, vertex.position));
        return out;
    });
}

template <typename WriteCorners>
void ParticleMesh::fill(std::span<const int> order, const ParticlePool& particles, WriteCorners writeCorners)
{
    const int count = fitting(order.size());
    order = order.last(count);
    mesh_->setDrawn(count > 0);
    if (count == 0 || geometry_->resize(vertexCount(count), triangleCount(count)) < 0)
        return;

    BoundingBox box;
    if (Vec4* const first = geometry_->lockPositions()) {
        Vec4* out = first;
        for (const int i : order)
            out = writeCorners(i, out);
        box = boxAround({first, out});
    }
    writeColours(order, particles);
    writeTexCoords(count);
    writeIndices(count);
    geometry_->setBounds(&box);
}

} // namespace ferrovane
