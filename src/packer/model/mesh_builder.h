#pragma once

#include "base/bounding_box.h"
#include "packer/model/material.h"

#include <array>
#include <span>
#include <vector>

namespace ferrovane::packer {

struct Vertex {
    Vec3 position;
    Colour32 colour = kWhite;
    Vec2 uv;
};

/// `(b - a) x (c - a)` points out of its front, from where its corners are seen to run clockwise.
using Triangle = std::array<Vertex, 3>;

/// The triangles of a mesh that share a material.
struct Surface {
    Material material;
    std::vector<Triangle> triangles;
};

/// Collects flat-shaded triangles. Solids face outwards, however their corners and outlines are given,
/// and a transform that mirrors does not turn them inside out. Triangles without area are dropped.
class MeshBuilder {
public:
    /// Places what is added from now on. It may scale and mirror.
    void setTransform(const Matrix4& transform) { transform_ = transform; }
    const Matrix4& transform() const { return transform_; }
    /// The material of what is added from now on.
    void setMaterial(const Material& material) { material_ = material; }

    void triangle(Triangle corners);
    void triangle(Vec3 a, Vec3 b, Vec3 c, Colour32 colour);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour32 colour);
    /// The corners are the picture's top left, top right, bottom right and bottom left.
    void texturedQuad(const std::array<Vec3, 4>& corners, Colour32 colour = kWhite, Vec2 uvTopLeft = {0, 0},
                      Vec2 uvBottomRight = {1, 1});
    /// A flat shape that may be concave, but does not cross itself.
    void polygon(std::span<const Vec3> corners, Colour32 colour);

    void box(Vec3 corner, Vec3 oppositeCorner, Colour32 colour);
    /// A bar between two points. Its height is measured as nearly upwards as it can be.
    void beam(Vec3 from, Vec3 to, float width, float height, Colour32 colour);
    /// A closed cylinder whose radius changes evenly from one end to the other.
    void frustum(Vec3 from, Vec3 to, float fromRadius, float toRadius, int sides, Colour32 colour);
    void cylinder(Vec3 from, Vec3 to, float radius, int sides, Colour32 colour);
    void cone(Vec3 base, Vec3 tip, float radius, int sides, Colour32 colour);
    /// The solid that a flat outline sweeps when it is moved by `offset`.
    void extrude(std::span<const Vec3> outline, Vec3 offset, Colour32 colour);
    /// Draws a line through the XY plane of each frame and joins them into a skin with open ends: a rail, a
    /// bank of ballast. The frames follow each other along their +Z. A line that runs towards +X faces up.
    void sweep(std::span<const Vec2> profile, std::span<const Matrix4> frames, Colour32 colour);

    /// Adds a copy of another mesh, with its own materials, placed by `placement` and then the transform.
    void append(const MeshBuilder& other, const Matrix4& placement = {});
    /// Makes everything so far face the other way: a box becomes a room.
    void turnInsideOut();

    const std::vector<Surface>& surfaces() const { return surfaces_; }
    bool isEmpty() const { return surfaces_.empty(); }
    std::size_t triangleCount() const;
    BoundingBox bounds() const;

private:
    void addPlaced(const Material& material, const Matrix4& placement, Triangle corners);
    /// The solid between two outlines of as many corners.
    void loft(std::vector<Vec3> from, std::vector<Vec3> to, Colour32 colour);

    std::vector<Surface> surfaces_;
    Material material_;
    Matrix4 transform_;
};

/// A frame at `origin` whose +Z is along `forward` and whose +Y is as nearly up as it can be.
Matrix4 frameAlong(Vec3 forward, Vec3 origin = {});

/// Out of the front, and twice as long as the triangle's area.
Vec3 areaNormal(const Triangle& triangle);

} // namespace ferrovane::packer
