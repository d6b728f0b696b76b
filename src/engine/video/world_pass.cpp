/*
 * Draws the 3D scene into a canvas: the shadow map first, then opaque surfaces, the sky, blended
 * surfaces and lamps. draw gathers the frame's lists and fills one uniform block, which the draws
 * after it share. The sky comes after the opaque surfaces so that it fills only what they left
 * free, and before the blended ones so that they mix with it. Depth is reversed throughout: 1 at
 * the near plane, falling towards 0 far away. OpenGL's state carries over from step to step, so
 * each sets what it relies on.
 */
#include "engine/video/world_pass.h"

#include "engine/video/shaders.h"
#include "engine/video/texture_cache.h"

#include <fmt/core.h>

#include <utility>

namespace ferrovane::engine {
namespace {

constexpr float kNearPlane = 30;
// Unit 0 is for the surfaces' own textures, so the map can stay bound here for the whole frame.
constexpr GLint kShadowMapUnit = 1;
constexpr int kSoftwareShadowSide = 2048;
constexpr int kShadowSide = 4096;
/// Of the picture's height.
constexpr float kOverlayLineShare = 0.004f;

// The radius of a lamp's glass: so many centimetres times its intensity, but never less than that share of
// the picture's height.
constexpr float kLampRadius = 18;
// At a given depth the picture is 2 * halfExtent().y * depth high. With a half extent of 0.5, the
// least radius is 10 at a depth of 4000, where a lamp of intensity 1 keeps its 18, and 20 at 8000,
// where the least one wins.
constexpr float kSmallestLampShare = 0.0025f;
// In radii of the glass.
constexpr float kLampRimRadius = 1.6f;
constexpr float kLampHaloRadius = 4;
/// A lamp shows through this much in front of it, so that its own housing never hides it.
constexpr float kLampClearance = 6;

/// Laid out as the shaders' block Frame.
struct FrameUniforms {
    // Whole matrices and four-part vectors only, which leave no gaps under the block's alignment
    // rules. A Vec3 in between would shift what follows.
    Matrix4 worldToClip;
    Matrix4 worldToSun;
    Matrix4 worldToShadowMap;
    Vec4 eye;
    Vec4 towardsSun;
    Vec4 sunLight;
    Vec4 skyLight;
    Vec4 groundLight;
    Vec4 fogColour;
    Vec4 fogShape;
};

Vec4 toFloats(Colour32 colour, Vec3 weights = {1, 1, 1})
{
    // Weights above 1 can take a colour past 1; nothing is clamped here. Alpha is not weighted.
    return {colour.red * weights.x / 255, colour.green * weights.y / 255, colour.blue * weights.z / 255,
            colour.alpha / 255.0f};
}

Matrix4 worldToClip(const View& view)
{
    const Vec2 half = view.halfExtent();
    // Vectors are rows, so this gives w = z and a clip depth of kNearPlane. After the division,
    // depth is 30 / z: 1 at 30, 0.5 at 60, 0.01 at 3000. It never quite reaches 0, so there is no
    // far plane to cut things off.
    return invertMatrix4(view.camera()) *
           Matrix4{{{{1 / half.x, 0, 0, 0}, {0, 1 / half.y, 0, 0}, {0, 0, 0, 1}, {0, 0, kNearPlane, 0}}}};
}

/// How much of the sun's and the ambient colour reaches a surface.
struct LightWeights {
    Vec3 sun;
    Vec3 sky;
    Vec3 ground;
};
constexpr LightWeights kPlainLight{{0.7f, 0.7f, 0.7f}, {1.15f, 1.15f, 1.15f}, {0.8f, 0.8f, 0.8f}};
/// A warm sun, a blue sky and deeper shade.
constexpr LightWeights kRealisticLight{{1.15f, 1.1f, 1}, {0.96f, 1, 1.08f}, {0.68f, 0.64f, 0.58f}};

/// The eye adapts. Flat ground never shows brighter than it is painted, and fog and dusk, though darker,
/// stay bright enough to play in.
float exposureFor(float lightOnGround)
{
    // The two branches meet at 1. Light of 2 is halved to 1, light of 0.64 is raised by 1.25 to
    // 0.8, and below 0.4 the factor stays at about 1.58, so deeper dark does get darker.
    constexpr float kDarkest = 0.4f;
    return lightOnGround > 1 ? 1 / lightOnGround : 1 / std::sqrt(std::max(lightOnGround, kDarkest));
}

void setLight(FrameUniforms& frame, const Sun& sun, const PictureSettings& settings)
{
    const LightWeights& weights = settings.hasRealisticLighting() ? kRealisticLight : kPlainLight;
    const Colour32 ambient = settings.ambientColour();
    // The direction points away from the sun, so -y is the share that falls on flat ground: 0.5
    // for a sun 30 degrees up, and 0 for one below the horizon.
    const float sunOnGround = sun.intensity * std::max(-sun.direction.y, 0.0f);
    // The green weights stand for the whole colour here. One exposure then scales sun, sky and
    // ground alike, which keeps their balance.
    const float exposure = exposureFor(brightnessOf(ambient) * weights.sky.y +
                                       brightnessOf(sun.colour) * weights.sun.y * sunOnGround);
    frame.towardsSun = asDirection(-sun.direction);
    frame.sunLight = toFloats(sun.colour, weights.sun * (sun.intensity * exposure));
    frame.skyLight = toFloats(ambient, weights.sky * exposure);
    frame.groundLight = toFloats(ambient, weights.ground * exposure);
}

void setFog(FrameUniforms& frame, const Fog& fog)
{
    // Fog that hides things this far away hides the whole sky; thinner fog only a band along the horizon.
    constexpr float kSkyDepth = 60000;
    const float density = 1 / (fog.end - fog.start);
    // The share of the fog reached at kSkyDepth, to the fourth power: fog from 0 to 60000 gives 1,
    // from 0 to 120000 only 0.5 ^ 4 = 0.0625.
    const float haze = std::pow(clampFloat((kSkyDepth - fog.start) * density, 0, 1), 4.0f);
    frame.fogColour = toFloats(fog.colour);
    // Without fog the shape stays all zeros, so its density is zero.
    if (fog.isOn)
        frame.fogShape = {fog.start, density, haze};
}

} // namespace

WorldPass::Shader::Shader(std::string_view source, std::string_view macros)
    : program(fmt::format("{}{}{}", macros, kWorldPrelude, source)),
      model(glGetUniformLocation(program, "model")), tint(glGetUniformLocation(program, "tint")),
      traits(glGetUniformLocation(program, "traits"))
{
    // glUniform1i acts on the program in use, so this must come first. In a program without a
    // shadow map the location is -1, which OpenGL ignores.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "shadowMap"), kShadowMapUnit);
}

WorldPass::WorldPass(const PictureSettings& settings, TextureCache& textures)
    : settings_(settings), textures_(textures),
      depthsFromZero_(epoxy_has_gl_extension("GL_ARB_clip_control")), shadowShader_(kShadowShader),
      skyShader_(kSkyShader),
      lampShader_(kLampShader, fmt::format("#define HALO_RADIUS {:f}\n", kLampHaloRadius))
{
    // Without this the same matrices work, with the precision of an ordinary depth buffer.
    if (depthsFromZero_)
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // Zero is the farthest depth, and greater is nearer. If depths cannot start from zero, they
    // lie between 0.5 and 1, for which the same clear value and test still hold.
    glClearDepth(0);
    glDepthFunc(GL_GEQUAL);

    glSamplerParameteri(clamping_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clamping_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Across, this sampler keeps OpenGL's default, which is to repeat. Its filter is fixed here;
    // setSamplers only changes its sharpest level.
    glSamplerParameteri(facing_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(facing_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
}

void WorldPass::draw(Node& root, const View& view, double time, const gl::Canvas& canvas)
{
    // Comes first, as the sun that aims the shadow map and lights the frame is found here, along
    // with the lists drawn below.
    list_.gather(root, view, settings_, time);
    // The map is dropped as soon as shadows are switched off, and made again when they are next
    // wanted.
    if (!settings_.hasShadows())
        shadowMap_.reset();
    else if (!shadowMap_)
        shadowMap_.emplace(gl::isSoftware() ? kSoftwareShadowSide : kShadowSide, depthsFromZero_);
    if (shadowMap_)
        shadowMap_->aim(view, list_.sun.direction);
    // After the map is aimed, because its matrices go into the block.
    setFrameUniforms(view);
    setSamplers(settings_.textures());

    glEnable(GL_DEPTH_TEST);
    // Clearing depth obeys this mask, and drawLamps left it off at the end of the last frame.
    // Without it neither the shadow map nor the canvas would be cleared.
    glDepthMask(GL_TRUE);
    if (shadowMap_)
        drawShadows();

    // Shadows were drawn into their own map, so the canvas is bound only now.
    canvas.bind();
    glLineWidth(kOverlayLineShare * static_cast<float>(canvas.size().height));
    const Vec4 background = toFloats(settings_.fog().colour);
    glClearColor(background.x, background.y, background.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const PlacedSurface& placed : list_.opaque)
        drawSurface(placed.surface);
    for (const Surface& sky : list_.sky)
        drawSky(sky);
    for (const PlacedSurface& placed : list_.blended)
        drawSurface(placed.surface);
    drawLamps(view);
}

void WorldPass::setFrameUniforms(const View& view)
{
    FrameUniforms frame{.worldToClip = worldToClip(view), .eye = view.camera().rows[3]};
    if (shadowMap_) {
        frame.worldToSun = shadowMap_->worldToSun();
        frame.worldToShadowMap = shadowMap_->worldToTexture();
    }
    setLight(frame, list_.sun, settings_);
    setFog(frame, settings_.fog());
    // Binding 0 is where a program's uniform blocks look by default.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUniforms_);
    // Giving the buffer new storage each frame spares a wait for draws that still read the old
    // one.
    glBufferData(GL_UNIFORM_BUFFER, sizeof frame, &frame, GL_STREAM_DRAW);
}

void WorldPass::setSamplers(const TextureSettings& wanted)
{
    // Stores the new settings and compares them with the old in one go, so the samplers are
    // touched only after a change.
    if (std::exchange(samplerSettings_, wanted) == wanted)
        return;
    for (const gl::Sampler* sampler : {&repeating_, &clamping_}) {
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER,
                            wanted.filter == 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameterf(*sampler, GL_TEXTURE_LOD_BIAS, wanted.mipmapBias);
        // Filter 0 and 1 give 1, which means no anisotropy; 2, 3 and 4 give 2, 4 and 8.
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
            glSamplerParameteri(*sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1 << std::max(wanted.filter - 1, 0));
    }
    // Skipping one level starts at the half-sized picture. Textures without mipmaps still show
    // their only level.
    for (const gl::Sampler* sampler : {&repeating_, &clamping_, &facing_})
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_LOD, wanted.skippedLevels);
}

void WorldPass::drawShadows()
{
    shadowMap_->bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative, because a smaller depth is farther from the sun.
    glPolygonOffset(-1.5f, -4); // so that no surface shades itself
    for (const PlacedSurface& caster : list_.shadowCasters)
        if (shadowMap_->covers(caster.box))
            drawWith(shadowShader_, caster.surface);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());
    // Later calls bind to whichever unit is active, and TextureCache::bind counts on this one.
    glActiveTexture(GL_TEXTURE0);
}

void WorldPass::drawSurface(const Surface& surface)
{
    // Set anew for every surface, as the one before may have left them otherwise.
    gl::setEnabled(GL_BLEND, surface.blending != BlendMode::Opaque);
    gl::setEnabled(GL_DEPTH_TEST, surface.testsDepth);
    glDepthMask(surface.writesDepth);
    // Without a texture the shader variant samples none, so whatever is still bound does no harm.
    if (surface.texture->id != 0) {
        textures_.bind(surface.texture->id);
        glBindSampler(0, samplerFor(surface));
    }
    drawWith(shaderFor(surface), surface);

    // From afar an overlay is thinner than a pixel or two; its edges, drawn as lines, keep it readable.
    if (surface.isOverlay() && surface.blending == BlendMode::Opaque) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        drawWith(shaderFor(surface), surface);
        // The mode holds for everything drawn later, which would otherwise come out as wire
        // frames.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
}

void WorldPass::drawSky(const Surface& sky)
{
    glDisable(GL_BLEND);
    // The last opaque surface may have turned the test off. The sky, at depth 0, passes only where
    // the cleared 0 still stands.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    textures_.bind(sky.texture->id);
    glBindSampler(0, facing_);
    glEnable(GL_DEPTH_CLAMP); // it lies on the far plane, which must not cut it
    drawWith(skyShader_, sky);
    glDisable(GL_DEPTH_CLAMP);
}

void WorldPass::drawLamps(const View& view)
{
    const Matrix4& camera = view.camera();
    // The quad reaches only as far as there is something to show: 4 radii with glare, 1.6 without.
    const float extent = settings_.hasGlare() ? kLampHaloRadius : kLampRimRadius;
    std::vector<gl::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Lamp& lamp : list_.lamps) {
        const Vec3 offset = lamp.position - camera.translation();
        const float depth = dot(offset, camera.zAxis());
        // Also drops lamps behind the camera. The limit of twice the near plane goes with the
        // least nearness of 0.5 below: a lamp at 60 is moved to 30 at the closest, and so is never
        // cut.
        if (depth < 2 * kNearPlane)
            continue;

        // It moves along the line of sight and shrinks to match, so only its depth changes.
        const float radius =
            std::max(kLampRadius * lamp.intensity, kSmallestLampShare * 2 * view.halfExtent().y * depth);
        // Scaling the offset from the eye keeps the lamp's place and size in the picture. A radius
        // of 18 at a depth of 1080 gives 1 - 108 / 1080 = 0.9.
        const float nearness = std::max(1 - kLampClearance * radius / depth, 0.5f);
        Colour32 colour = lamp.colour;
        // Alpha carries no opacity here but tells the shader whether there is glare; the lamp's
        // own is not used.
        colour.alpha = settings_.hasGlare() ? 255 : 0;
        // Worked out before the four corners are added, so 0 to 3 count from the first of them.
        for (const int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<std::uint32_t>(vertices.size() + corner));
        for (const Vec2 corner :
             {Vec2{-extent, -extent}, {-extent, extent}, {extent, extent}, {extent, -extent}}) {
            // Spread along the camera's own axes, so the quad faces the viewer and all its corners
            // share one depth.
            const Vec3 spread = transformVector(camera, {corner.x, corner.y, 0}) * radius;
            // The corner goes along in radii of the glass, so a distance of 1 from the middle is
            // its edge at any size.
            vertices.push_back({camera.translation() + (offset + spread) * nearness, {}, colour, corner});
        }
    }

    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Lamps are hidden by what stands in front, but write no depth, so overlapping halos do not
    // cut each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(lampShader_.program);
    lampQuads_.upload(vertices, indices, GL_STREAM_DRAW);
    lampQuads_.draw();
}

GLuint WorldPass::samplerFor(const Surface& surface) const
{
    // Goes by the effect alone, whatever wrap the texture asks for.
    if (surface.effect == Effect::VertexColour) // particles
        return facing_;
    return surface.texture->wrap == TextureWrap::Repeat ? repeating_ : clamping_;
}

const WorldPass::Shader& WorldPass::shaderFor(const Surface& surface)
{
    const bool isTextured = surface.texture->id != 0;
    const bool isShadowed = surface.isLit && shadowMap_;
    // Bit 0 is for a texture, bit 1 for light, bit 2 for shadow, so a lit, textured surface in
    // shadowed scenes uses 7. Each variant is built when first needed and then kept, even while
    // shadows are switched off.
    std::optional<Shader>& shader = surfaceShaders_[isTextured | surface.isLit << 1 | isShadowed << 2];
    if (!shader)
        shader.emplace(kSurfaceShader,
                       fmt::format("#define TEXTURED {:d}\n#define LIT {:d}\n#define SHADOWED {:d}\n",
                                   isTextured, surface.isLit, isShadowed));
    return *shader;
}

void WorldPass::drawWith(const Shader& shader, const Surface& surface)
{
    // The sky is seen from inside, so neither side of it may be culled.
    gl::setEnabled(GL_CULL_FACE, surface.isOneSided && !surface.isSky);
    // A mirroring matrix reverses the winding of every triangle. Without the switch, culling would
    // remove the sides that face the viewer.
    glFrontFace(mirrors(*surface.world) ? GL_CCW : GL_CW);

    const Vec4 tint = toFloats(surface.colour);
    glUseProgram(shader.program);
    // Not transposed: OpenGL reads the rows as columns, which suits shaders that put the matrix
    // before the vector.
    glUniformMatrix4fv(shader.model, 1, GL_FALSE, &surface.world->rows[0].x);
    glUniform4f(shader.tint, tint.x, tint.y, tint.z, tint.w);
    glUniform3f(shader.traits, surface.isFogged, surface.blending != BlendMode::Additive,
                !surface.isOneSided);
    geometry_.trianglesOf(*surface.geometry, surface.isLit).draw();
}

} // namespace ferrovane::engine
