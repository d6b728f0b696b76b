#pragma once

#include "engine/scene/view.h"
#include "engine/video/gl.h"

namespace ferrovane::engine {

/// The depths that the sun sees over a square of the ground in front of the camera.
class ShadowMap {
public:
    /// `depthsFromZero` says that clip space maps to depths as it stands, not from -1 to 1.
    ShadowMap(int side, bool depthsFromZero);

    /// Chooses the square: the higher the camera is above height 0, the larger.
    void aim(const View& view, Vec3 sunDirection);
    /// Whether something in that box may shade the square.
    bool covers(const BoundingBox& box) const;

    /// From the world to the sun's clip space, and to the texture's coordinates and depths.
    const Matrix4& worldToSun() const { return worldToSun_; }
    Matrix4 worldToTexture() const;

    /// What is drawn from now on goes into the map.
    void bind() const;
    GLuint texture() const { return texture_; }

private:
    int side_;
    bool depthsFromZero_;
    gl::Texture texture_;
    gl::Framebuffer framebuffer_;
    Matrix4 worldToSun_;
};

} // namespace ferrovane::engine
