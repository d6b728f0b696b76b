#include "packer/vehicles/shared_models.h"

namespace ferrovane::packer {
namespace {

constexpr MeshFlags kIntangible{.picked = false, .collides = false, .shadow = false};

// Over a train, 383 of these units lie between one icon and the next. A picture's margins may overlap.
constexpr Vec2 kMarkerSize{480, 480};
constexpr Vec2 kDigitSize{384, 512};
/// The game turns an icon only about the vertical, and the player looks from above.
constexpr float kIconLean = 30 * kRadiansPerDegree;

// The game gives an icon a mirrored frame: +Z points at the camera, and yet +X is to the viewer's right.
void addIcon(Package& package, NodeId parent, const std::string& name, Vec2 size)
{
    MeshBuilder mesh;
    mesh.setMaterial(
        {.texture = "icons/" + name + ".dds", .lit = false, .blended = true, .doubleSided = true});
    mesh.setTransform(makeRotationX(-kIconLean));
    const float half = size.x / 2;
    mesh.texturedQuad({{{-half, size.y, 0}, {half, size.y, 0}, {half, 0, 0}, {-half, 0, 0}}});
    package.add(parent, "ms:ico_" + name, mesh, kIntangible);
}

// The game fades all beams through the alpha of one material, so they share it.
MeshBuilder buildBeam(float reach, float radius)
{
    constexpr int kSides = 8;
    constexpr Colour32 kAtLamp{255, 255, 255, 150};
    constexpr Colour32 kAtEnd{255, 255, 255, 0};
    const auto rim = [=](int corner) {
        const Matrix4 turn = makeRotationZ(2 * kPi * static_cast<float>(corner % kSides) / kSides);
        return Vertex{transformPoint(turn, {radius, 0, reach}), kAtEnd};
    };

    MeshBuilder mesh;
    mesh.setMaterial({.colour = rgb(0xfff0c0), .lit = false, .additive = true, .doubleSided = true});
    for (int side = 0; side < kSides; ++side)
        mesh.triangle({Vertex{{}, kAtLamp}, rim(side + 1), rim(side)});
    return mesh;
}

} // namespace

void addIconModels(Package& package, NodeId parent)
{
    for (int digit = 0; digit <= 9; ++digit)
        addIcon(package, parent, std::to_string(digit), kDigitSize);
    for (const char* name : {"exit", "bioh", "target"})
        addIcon(package, parent, name, kMarkerSize);
}

void addLightVolumes(Package& package, NodeId parent)
{
    package.add(parent, "ms:li_volume_A", buildBeam(2200, 230), kIntangible);
    package.add(parent, "ms:li_volume_B", buildBeam(800, 80), kIntangible);
}

} // namespace ferrovane::packer
