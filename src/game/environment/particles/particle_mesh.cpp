/*
 * Draws a pool of particles as copies of one polygon in a single geometry buffer. The constructor
 * makes the node, mesh and buffer; after that each list of particle indices goes through fill,
 * which has corners, colours, texture coordinates and indices written. All four must agree on the
 * layout: the n-th particle drawn owns the n-th run of vertices.
 */
#include "game/environment/particles/particle_mesh.h"

#include "game/core/nodes.h"

namespace ferrovane {

Material& createParticleMaterial(std::string_view texture, BlendMode blendMode, ObjectLayer layer)
{
    auto& material = createObject<Material>(layer);
    material.setEffect("vcolor_diffuse");
    material.param(MaterialSlot::Texture).setTexture(texture, TextureKind::Picture, TextureWrap::Repeat);
    material.param(MaterialSlot::Culling).setValue(0);
    material.param(MaterialSlot::Pass).setValue(RenderPass::Blended);
    material.param(MaterialSlot::AlphaTest).setFlag(true);
    material.param(MaterialSlot::ScreenSpace).setFlag(false);
    material.param(MaterialSlot::Lighting).setFlag(false);
    material.param(MaterialSlot::Blending).setValue(blendMode);
    return material;
}

ParticleMesh::ParticleMesh(const PolygonTemplate& polygon, Material& material, int capacity,
                           SceneNode& parent)
    : polygon_(&polygon)
{
    facingCorners_.reserve(polygon.vertices.size());
    const ObjectLayer layer = layerOf(material);
    const auto [node, mesh] = createChildMeshNode(&parent, layer);
    node_ = &node;
    mesh_ = &mesh;
    mesh.reset();
    MeshSubset* subset = mesh.makeSubsets();

    geometry_ = &createObject<GeometryBuffer>(layer);
    const int count = fitting(capacity);
    if (geometry_->create(GeometryFormat::IndexedTriangles, kTexturedChannels, vertexCount(count),
                          triangleCount(count)) >= 0) {
        geometry_->setFlag(polygon.flag);
        geometry_->setBounds(nullptr);
    }
    subset->setGeometry(geometry_);
    subset->setMaterial(&material);

    // No particle has been written into the buffer yet, so the mesh stays undrawn until fill turns
    // it on.
    mesh.setDrawn(false);
    mesh.setState(MeshState::Intangible);
    node.setName("PARTICLE_MESH");
}

void ParticleMesh::buildFacingQuads(std::span<const int> order, const ParticlePool& particles,
                                    std::span<const Vec3> positions, const Matrix4& camera)
{
    // The same as showing each particle in its particleFrame, with the camera's part of the work done
    // once for all of them.
    const Vec3 x = camera.xAxis();
    const Vec3 y = camera.yAxis();
    const Vec3 z = camera.zAxis();
    facingCorners_.clear();
    for (const PolygonTemplate::Vertex& vertex : polygon_->vertices) {
        const Vec3 p = vertex.position;
        // For corner (1, 0, 0), along is x and across is y. At size 2 and a quarter turn c is 0
        // and s is 2, so the corner lies 2y from the particle's place.
        facingCorners_.push_back({x * p.x + y * p.y, y * p.x - x * p.y, z * p.z});
    }

    fill(order, particles, [&](int i, Vec4* out) {
        const float size = particles.size[i].value;
        const Vec2 turn = cosSinOf(particles.rotation[i].value);
        const float c = size * turn.x;
        const float s = size * turn.y;
        // positions is indexed by the particle's index in the pool, not by its place in order.
        for (const FacingCorner& corner : facingCorners_)
            *out++ = asPoint(positions[i] + corner.along * c + corner.across * s + corner.depth * size);
        return out;
    });
}

void ParticleMesh::hangAloneUnder(SceneNode& parent)
{
    if (node_->parent() == &parent && parent.childCount() == 1)
        return;
    // This takes off the mesh's own node too if it was among the children, so addChild has to come
    // after it.
    parent.removeChildren();
    parent.addChild(*node_);
}

void ParticleMesh::particleBounds(BoundingBox& box, const ParticlePool& particles) const
{
    if (polygon_->vertices.empty())
        return;
    // A particle counts as a cube with the diagonal of its polygon's box.
    const float halfSide = length(templateBounds(*polygon_).halfExtent()) * std::numbers::inv_sqrt3_v<float>;
    BoundingBox grown = box;
    for (const int i : particles.active()) {
        // A flat polygon with half extents 0.5, 0.5 and 0 has a half diagonal of 0.707, so
        // halfSide is 0.408 and a particle of size 2 reaches 0.816 along each axis.
        const Vec3 reach = Vec3{1, 1, 1} * (particles.size[i].value * halfSide);
        extendBox(grown, particles.position[i] + reach);
        extendBox(grown, particles.position[i] - reach);
    }
    box = grown;
}

int ParticleMesh::fitting(std::size_t count) const
{
    const std::size_t corners = polygon_->vertices.size();
    // The division rounds down, so only whole particles count. A polygon without vertices gives 0,
    // which avoids a division by zero and makes fill draw nothing.
    return corners > 0 ? static_cast<int>(std::min(count, GeometryBuffer::kMaxVertices / corners)) : 0;
}

BoundingBox ParticleMesh::boxAround(std::span<const Vec4> points)
{
    BoundingBox box;
    for (const Vec4& point : points)
        extendBox(box, point.xyz());
    return box;
}

void ParticleMesh::writeColours(std::span<const int> order, const ParticlePool& particles)
{
    Colour32* out = geometry_->lockColours();
    if (!out)
        return;
    const std::size_t corners = polygon_->vertices.size();
    for (const int i : order)
        out = std::fill_n(out, corners, Colour32(particles.colour[i]));
}

// Texture coordinates are the same for every particle, so the count is enough and the order is not
// needed.
void ParticleMesh::writeTexCoords(int count)
{
    Vec2* out = geometry_->lockTexCoords();
    if (!out)
        return;
    for (int slot = 0; slot < count; ++slot)
        for (const PolygonTemplate::Vertex& vertex : polygon_->vertices)
            *out++ = vertex.texCoord;
}

void ParticleMesh::writeIndices(int count)
{
    std::uint16_t* out = geometry_->lockIndices();
    if (!out)
        return;
    // With four vertices, index 3 of slot 2 becomes 2 * 4 + 3 = 11. The cast relies on fitting
    // having limited the number of slots.
    for (int slot = 0; slot < count; ++slot)
        for (const std::uint16_t index : polygon_->indices)
            *out++ = static_cast<std::uint16_t>(vertexCount(slot) + index);
}

} // namespace ferrovane
