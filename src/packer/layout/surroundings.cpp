#include "packer/layout/dice.h"
#include "packer/layout/scene_parts.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

constexpr float kTableMargin = 90;

void addCamera(LevelScene& scene, const Layout& layout)
{
    const NodeId mount = scene.addTransform(Package::kRoot, "tr:camera", cameraFrame(layout.view));
    scene.package().add(mount, layout.isIntro() ? "camera:cam_A" : "ob:cam", Camera{kVerticalFieldOfView});
    if (layout.isIntro())
        return;

    constexpr float kRoomBeyondView = 40;
    const Vec3 from = layout.view.from;
    const float x = std::max(layout.board.x / 2, std::abs(from.x)) + kRoomBeyondView;
    const float z = std::max(layout.board.y / 2, std::abs(from.z)) + kRoomBeyondView;
    MeshBuilder room;
    room.box({-x, kWaterLevel - 1, -z}, {x, from.y + 2 * kRoomBeyondView, z}, kWhite);
    room.turnInsideOut();
    scene.addMesh(scene.addTransform(Package::kRoot, "tr:camera_limit"), "ms:camera_limit", room,
                  {.drawn = false, .picked = false, .shadow = false});
}

void addSun(LevelScene& scene)
{
    constexpr float kDistance = 500;
    const NodeId sun =
        scene.addTransform(Package::kRoot, "tr:sun", frameAlong(kSunDirection, kSunDirection * -kDistance));
    scene.package().add(sun, "light:sun", Light{rgb(0xa8a294)});
}

void addSky(LevelScene& scene)
{
    constexpr int kMeridians = 16;
    constexpr int kParallels = 10;
    constexpr float kRadius = 500;
    const auto corner = [](int meridian, int parallel) {
        const Vec2 uv{static_cast<float>(meridian) / kMeridians, static_cast<float>(parallel) / kParallels};
        const float ring = parallel % kParallels == 0 ? 0 : std::sin(uv.y * kPi);
        const Vec3 direction{ring * std::sin(uv.x * 2 * kPi), std::cos(uv.y * kPi),
                             ring * std::cos(uv.x * 2 * kPi)};
        return Vertex{direction * kRadius, kWhite, uv};
    };
    MeshBuilder dome;
    dome.setMaterial({.sky = "skybox01_cubic", .lit = false});
    for (int m = 0; m < kMeridians; ++m)
        for (int p = 0; p < kParallels; ++p) {
            dome.triangle({corner(m, p), corner(m + 1, p), corner(m + 1, p + 1)});
            dome.triangle({corner(m, p), corner(m + 1, p + 1), corner(m, p + 1)});
        }
    scene.addMesh(Package::kRoot, "ms:skybox", dome, kFlat);
}

/// Planks from west to east, left out below the baseboard: there they would only cost time to draw.
void addTable(LevelScene& scene, const Layout& layout)
{
    constexpr Colour32 kWood = rgb(0xc09a6b);
    constexpr float kTop = -kBaseboardDepth;
    constexpr int kPlanksBesideBoard = 3;
    constexpr int kPlanksBelowBoard = 7;
    const float boardX = layout.board.x / 2;
    const float plank = layout.board.y / kPlanksBelowBoard;
    const float x = boardX + kTableMargin;
    const float z = layout.board.y / 2 + kPlanksBesideBoard * plank;

    MeshBuilder table;
    Dice dice;
    for (int i = -kPlanksBesideBoard; i < kPlanksBelowBoard + kPlanksBesideBoard; ++i) {
        const float south = static_cast<float>(i) * plank - layout.board.y / 2;
        const Colour32 colour = shade(kWood, (i % 2 == 0 ? 1 : 0.94f) * dice.between(0.98f, 1.03f));
        const auto lay = [&](float west, float east) {
            table.box({west, kTop - 10, south}, {east, kTop, south + plank}, colour);
        };
        if (i >= 0 && i < kPlanksBelowBoard) {
            lay(-x, -boardX);
            lay(boardX, x);
        } else {
            lay(-x, x);
        }
    }
    for (const float legX : {30 - x, x - 30})
        for (const float legZ : {30 - z, z - 30})
            table.frustum({legX, kTop - 10, legZ}, {legX, -260, legZ}, 16, 10, 6, shade(kWood, 0.8f));
    scene.addMesh(Package::kRoot, "ms:table", table, kFlat);
}

} // namespace

void addSurroundings(LevelScene& scene, const Layout& layout)
{
    addCamera(scene, layout);
    addSun(scene);
    addSky(scene);
    addTable(scene, layout);
}

} // namespace ferrovane::packer
