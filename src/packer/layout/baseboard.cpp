/*
 * Builds two meshes for the scene's root package: the ground, with a board hung below its outer
 * sides, and the fields. The heights and slope of a ground facet choose its colour, which dice
 * then vary by up to two percent. Field quads are placed in each field's own frame, so they have a
 * builder apart from the ground's.
 */
#include "packer/layout/dice.h"
#include "packer/layout/ground.h"
#include "packer/layout/scene_parts.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

constexpr Colour32 kWater = rgb(0x5aa7cf);
constexpr Colour32 kSand = rgb(0xcfc08e);
constexpr Colour32 kRock = rgb(0x9a948a);
constexpr Colour32 kSnow = rgb(0xeeeeea);
constexpr Colour32 kFascia = rgb(0x5d4431);

/// Below each side of the facet that lies on the board's edge, as a wooden board cut to the hills' outline.
void addFascia(MeshBuilder& mesh, const Layout& layout, const Facet& facet)
{
    for (std::size_t i = 0; i < facet.size(); ++i) {
        const Vec3 from = facet[i];
        const Vec3 to = facet[(i + 1) % facet.size()];
        // The middle of the side decides, not its corners: an inner side may touch the board's
        // edge with a corner, but its middle lies farther in than the margin.
        if (!layout.isOnBoard(lerp(from, to, 0.5f), 0.01f))
            mesh.quad(to, from, atHeight(from, -kBaseboardDepth), atHeight(to, -kBaseboardDepth), kFascia);
    }
}

void addField(MeshBuilder& mesh, const Field& field)
{
    constexpr float kFurrow = 2.2f;
    constexpr float kHeight = 0.2f;
    // Only whole furrows are laid: with a size.y of 10 there are 4, from -5 to 3.8, and the rest
    // stays bare.
    const int rows = truncateToInt(field.size.y / kFurrow);
    const float half = field.size.x / 2;
    mesh.setTransform(field.pose.groundFrame());
    for (int row = 0; row < rows; ++row) {
        const float x = static_cast<float>(row) * kFurrow - field.size.y / 2;
        mesh.quad({x, kHeight, -half}, {x, kHeight, half}, {x + kFurrow, kHeight, half},
                  {x + kFurrow, kHeight, -half}, shade(field.colour, row % 2 == 0 ? 1 : 0.9f));
    }
}

} // namespace

// The first test that fits wins, so a steep facet above the snow line is snow and not rock.
Colour32 groundColour(const Landscape& landscape, const Facet& facet)
{
    constexpr float kSteepestGrass = 0.72f; // the upward part of the normal
    const auto& [a, b, c] = facet;
    const auto [lowest, highest] = std::minmax({a.y, b.y, c.y});
    if (highest < kWaterLevel + 0.3f)
        return kWater;
    if (lowest < kWaterLevel / 2)
        return kSand;
    if (lowest > landscape.snowLine)
        return kSnow;
    // 0.72 is the cosine of about 44 degrees. The corners must run so that the normal points up,
    // or level ground would count as rock.
    if (normalizeVec3(cross(b - a, c - a)).y < kSteepestGrass)
        return kRock;
    // The weight grows with height and stops at a half: a lowest corner at 6 gives 0.2, and one at
    // 15 or above gives 0.5.
    return Colour32::lerp(landscape.leaves, landscape.grass, clampFloat(lowest / 30, 0, 0.5f));
}

void addBaseboard(LevelScene& scene, const Level& level)
{
    MeshBuilder ground;
    Dice dice;
    for (const Facet& facet : level.ground.facets()) {
        const Colour32 colour = groundColour(level.layout.landscape, facet);
        ground.triangle(facet[0], facet[1], facet[2], shade(colour, dice.between(0.98f, 1.02f)));
        addFascia(ground, level.layout, facet);
    }
    scene.addMesh(Package::kRoot, "ms:ground", ground);

    MeshBuilder fields;
    for (const Field& field : level.layout.landscape.fields)
        addField(fields, field);
    scene.addMesh(Package::kRoot, "ms:fields", fields, kFlat);
}

} // namespace ferrovane::packer
