/*
 * Holds the GLSL for surfaces, shadows, sky, lamps and UI. In the world's shaders `between` turns
 * into out or in, so one declaration serves both stages. Surfaces get light and fog at their
 * vertices; the fragment stage adds the shadowed sunlight, then applies the texture, then the fog,
 * whose colour is scaled by alpha to stay premultiplied. SHADOWED needs LIT, since `sunlit` is set
 * inside that branch. Shadows fade out towards the map's border: `fade` is 0 up to 0.4375 from the
 * centre and 1 at 0.5, where the map ends.
 */
#pragma once

#include <string_view>

// Every shader puts out its colour with the alpha multiplied in. So one blend function serves all:
// light that is added is a colour with no alpha.
namespace ferrovane::engine {

/// Goes before each of the world's shaders. The block mirrors FrameUniforms.
inline constexpr std::string_view kWorldPrelude = R"(
layout(std140) uniform Frame {
    mat4 worldToClip;
    mat4 worldToSun;
    mat4 worldToShadowMap;
    vec3 eye;
    vec3 towardsSun;
    vec3 sunLight;
    vec3 skyLight;
    vec3 groundLight;
    vec3 fogColour;
    vec3 fogShape; // the start, the share that each centimetre adds, the haze in the sky
};
uniform mat4 model;
uniform vec4 tint;
uniform sampler2D picture;
#if VERTEX
#define between out
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 vertexColour;
layout(location = 3) in vec2 texCoord;
#else
#define between in
out vec4 result;
#endif
)";

/// Compiled for each mix of TEXTURED, LIT and SHADOWED. The vertex stage does all that it can.
inline constexpr std::string_view kSurfaceShader = R"(
uniform vec3 traits; // each 0 or 1: is fogged, hides what is behind it, is lit from both sides
between vec4 colour;
between float fog;
#if TEXTURED
between vec2 uv;
#endif
#if SHADOWED
uniform sampler2DShadow shadowMap;
between vec3 sunlit;
between vec3 shadowPoint;
#endif

#if VERTEX
void main() {
    vec4 point = model * vec4(position, 1);
    gl_Position = worldToClip * point;
    fog = (gl_Position.w - fogShape.x) * fogShape.y * traits.x;
    vec4 paint = vertexColour * tint;
    colour = vec4(paint.rgb, traits.y) * paint.a;
#if TEXTURED
    uv = texCoord;
#endif
#if LIT
    vec3 facing = normalize(mat3(model) * normal);
    if (traits.z * dot(facing, eye - point.xyz) < 0.0)
        facing = -facing;
    vec3 direct = colour.rgb * sunLight * max(dot(facing, towardsSun), 0.0);
    // Leaning to one side, so that two walls differ even with no sun.
    colour.rgb *= mix(groundLight, skyLight, 0.5 + 0.5 * dot(facing, vec3(0.35, 0.92, -0.17)));
#if SHADOWED
    sunlit = direct;
    shadowPoint = (worldToShadowMap * point).xyz;
#else
    colour.rgb += direct;
#endif
#endif
}
#else
void main() {
    vec4 shown = colour;
#if SHADOWED
    vec2 fromCentre = abs(shadowPoint.xy - 0.5);
    float fade = clamp(max(fromCentre.x, fromCentre.y) * 16.0 - 7.0, 0.0, 1.0);
    shown.rgb += sunlit * max(texture(shadowMap, shadowPoint), fade);
#endif
#if TEXTURED
    shown *= texture(picture, uv);
#endif
    result = vec4(mix(shown.rgb, fogColour * shown.a, clamp(fog, 0.0, 1.0)), shown.a);
}
#endif
)";

// Writes depth alone, so the fragment stage is empty. No texture is looked up, which means that a
// surface with transparent parts casts the shadow of its whole shape. It uses worldToSun, for
// drawing into the map; worldToShadowMap is for reading from it.
inline constexpr std::string_view kShadowShader = R"(
void main() {
#if VERTEX
    gl_Position = worldToSun * (model * vec4(position, 1));
#endif
}
)";

// The mat3 drops the model's translation and the w of 0 drops the camera's, so the sky stays
// centred on the eye wherever either moves. Haze thickens towards the horizon: with fogShape.z at
// 0.05, a height of 0.5 shows a tenth of the fog colour, and 0.05 or less shows nothing else. The
// floor of 0.001 avoids a division by zero at the horizon itself.
inline constexpr std::string_view kSkyShader = R"(
between vec2 uv;
between float height;
#if VERTEX
void main() {
    vec3 direction = normalize(mat3(model) * position);
    gl_Position = worldToClip * vec4(direction, 0); // infinitely far away
    uv = texCoord;
    height = direction.y;
}
#else
void main() {
    float haze = min(fogShape.z / max(abs(height), 0.001), 1.0);
    result = vec4(mix(texture(picture, uv).rgb * tint.rgb, fogColour, haze), 1);
}
#endif
)";

/// `texCoord` counts in radii of the lamp's glass. The colour's alpha is the strength of its halo.
inline constexpr std::string_view kLampShader = R"(
flat between vec4 colour;
between vec2 offset;
#if VERTEX
void main() {
    gl_Position = worldToClip * vec4(position, 1);
    colour = vertexColour;
    offset = texCoord;
}
#else
void main() {
    float radius = length(offset);
    float glass = 1.0 - smoothstep(0.8, 1.1, radius);
    vec3 glow = mix(colour.rgb, vec3(1), 0.6 * (1.0 - smoothstep(0.0, 0.6, radius)));
    // A dark rim sets a coloured lamp off against grass and sky.
    float saturation = max(colour.r, max(colour.g, colour.b)) - min(colour.r, min(colour.g, colour.b));
    float rim = 0.85 * saturation * (1.0 - smoothstep(1.25, 1.55, radius));
    float halo = max(1.0 - radius / HALO_RADIUS, 0.0);
    halo *= halo * colour.a * (1.0 - rim);
    result = mix(vec4(colour.rgb * halo, max(rim, 0.5 * halo)), vec4(glow, 1), glass);
}
#endif
)";

// Stands without kWorldPrelude, which would declare the same inputs twice. Positions must arrive
// in clip space, from -1 to 1, and their z is ignored. The vertex colour comes with plain alpha
// and is multiplied here: (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0, 0.5). The texture is
// used as it is, so its colours must already be premultiplied. As `colour` is flat, one vertex
// decides it for the whole triangle.
inline constexpr std::string_view kUiShader = R"(
#if VERTEX
layout(location = 0) in vec3 position;
layout(location = 2) in vec4 vertexColour;
layout(location = 3) in vec2 texCoord;
flat out vec4 colour;
out vec2 uv;
void main() {
    gl_Position = vec4(position.xy, 0.5, 1);
    colour = vec4(vertexColour.rgb, 1) * vertexColour.a;
    uv = texCoord;
}
#else
uniform sampler2D picture;
flat in vec4 colour;
in vec2 uv;
out vec4 result;
void main() {
    result = texture(picture, uv) * colour;
}
#endif
)";

} // namespace ferrovane::engine
