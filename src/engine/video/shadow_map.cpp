/*
 * Keeps a depth texture drawn from the sun's side and the matrices to fill and read it. aim() must
 * come first in a frame, because covers(), worldToSun() and worldToTexture() all depend on the
 * matrix it sets.
 */
#include "engine/video/shadow_map.h"

namespace ferrovane::engine {
namespace {

// Half the square's side.
constexpr float kSmallestReach = 8000;
constexpr float kLargestReach = 128000;
constexpr float kReachPerHeight = 2;
/// Of the depths that the map holds, in reaches.
constexpr float kDepthRange = 8;

/// It changes in steps, so that the shadows' edges stand still while the camera glides.
float reachFor(float height)
{
    const float wanted = clampFloat(height * kReachPerHeight, kSmallestReach, kLargestReach);
    // Rounds up to the next third of a power of two: height 5000 wants 10000 and gets about 10321.
    // The result can pass the limit, as 128000 becomes 131072.
    return std::exp2(std::ceil(std::log2(wanted) * 3) / 3);
}

} // namespace

ShadowMap::ShadowMap(int side, bool depthsFromZero) : side_(side), depthsFromZero_(depthsFromZero)
{
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side, side, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // The default filter expects mipmaps, and without them the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A point is lit when its depth is at least the stored one, as larger means nearer to the sun.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_GEQUAL);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // With no colour attachment, the framebuffer would otherwise count as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void ShadowMap::aim(const View& view, Vec3 sunDirection)
{
    const Vec3 eye = view.camera().translation();
    const Vec3 forward = view.camera().zAxis();
    const float reach = reachFor(eye.y);
    const Vec3 centre = Vec3{eye.x, 0, eye.z} + Vec3{forward.x, 0, forward.z} * reach;

    // A nearly vertical sun is almost parallel to kUp, and their cross product would be too short
    // to normalize. sunDirection itself must have unit length.
    const Vec3 right =
        normalizeVec3(cross(std::abs(sunDirection.y) < 0.999f ? kUp : Vec3{0, 0, 1}, sunDirection));
    const Vec3 up = cross(sunDirection, right);
    // As in the picture, the nearest depth is the largest.
    worldToSun_ =
        transposeMatrix4(makeBasisMatrix(right / reach, up / reach, -sunDirection / (reach * kDepthRange)));

    // Moves the square by whole texels only, so that shadow edges do not crawl as the camera
    // moves. The centre gets depth 0.5, which leaves four reaches on either side.
    const Vec3 middle = transformPoint(worldToSun_, centre);
    const float texel = 2 / static_cast<float>(side_);
    worldToSun_.setTranslation(
        {-std::round(middle.x / texel) * texel, -std::round(middle.y / texel) * texel, 0.5f - middle.z});
}

bool ShadowMap::covers(const BoundingBox& box) const
{
    // Depth is ignored, because something far up towards the sun can still shade the square.
    const BoundingBox seen = transformBox(worldToSun_, box);
    return seen.min.x < 1 && seen.max.x > -1 && seen.min.y < 1 && seen.max.y > -1;
}

Matrix4 ShadowMap::worldToTexture() const
{
    // Clip depth 0.5 stays 0.5 when depths start from zero, and otherwise becomes 0.75.
    const float depthScale = depthsFromZero_ ? 1 : 0.5f;
    return worldToSun_ *
           makeBasisMatrix({0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, depthScale}, {0.5f, 0.5f, 1 - depthScale});
}

void ShadowMap::bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, side_, side_);
}

} // namespace ferrovane::engine
