/*
 * Puts every building of the landscape into one mesh, each shaped in its own frame with its ridge
 * along Z. The kind of a building selects its hall, windows and extras, while one set of dice,
 * passed from building to building, varies the colours. Smoke is added to the scene apart from the
 * mesh, at the point where a factory has its chimney top.
 */
#include "packer/layout/dice.h"
#include "packer/layout/scene_parts.h"

namespace ferrovane::packer {

namespace {

constexpr Colour32 kGlass = rgb(0x46586b);
constexpr Colour32 kBrick = rgb(0xa9654c);
constexpr Colour32 kSlate = rgb(0x66707c);
constexpr Colour32 kTiles = rgb(0xb8624a);

/// In a factory's own frame.
constexpr Vec3 kChimneyTop{0, 24, 13.6f};

/// Round the origin, with its ridge along Z.
void buildHall(MeshBuilder& mesh, Vec3 size, float roofHeight, Colour32 walls, Colour32 roof)
{
    // The walls start at -1, below the building's own ground level, so that slightly uneven ground
    // shows no gap under them.
    const float x = size.x / 2;
    const float z = size.z / 2;
    const float ridge = size.y + roofHeight;
    mesh.extrude(
        std::array<Vec3, 5>{{{-x, -1, -z}, {-x, size.y, -z}, {0, ridge, -z}, {x, size.y, -z}, {x, -1, -z}}},
        {0, 0, size.z}, walls);
    const float eaves = x + 0.6f;
    // Carries the slope of the gable on past the wall. With size.x 8, walls of 5 and a roof of 3,
    // the ridge is at 8 and the eaves, 4.6 out, are at 4.55; at the wall itself the slope passes
    // through 5. A width of zero would divide by zero.
    const float low = ridge - roofHeight * eaves / x;
    const float end = -z - 0.5f;
    // The section is an arrowhead, 0.6 thick at the ridge and thinning to nothing at the eaves. It
    // reaches 0.5 past either gable.
    mesh.extrude(
        std::array<Vec3, 4>{{{-eaves, low, end}, {0, ridge + 0.6f, end}, {eaves, low, end}, {0, ridge, end}}},
        {0, 0, size.z + 1}, roof);
}

void addWindows(MeshBuilder& mesh, Vec3 size, float sill, float height)
{
    constexpr float kBay = 3;
    const int bays = truncateToInt(size.z / kBay);
    for (const float side : {-1.0f, 1.0f})
        for (int bay = 0; bay < bays; ++bay) {
            const float x = side * (size.x / 2 + 0.08f);
            // Centres the row of whole bays on the wall: a length of 10 has 3 bays, with windows
            // at -3, 0 and 3.
            const float z = (static_cast<float>(bay) + 0.5f - static_cast<float>(bays) / 2) * kBay;
            // The sign swaps the corner order on the negative side, so that the panes of both
            // walls face outwards.
            const float half = 0.65f * side;
            mesh.quad({x, sill, z - half}, {x, sill + height, z - half}, {x, sill + height, z + half},
                      {x, sill, z + half}, kGlass);
        }
}

void addTower(MeshBuilder& mesh, float z, float half, float height, float spire, Colour32 walls)
{
    mesh.box({-half, 0, z - half}, {half, height, z + half}, walls);
    // Four sides make the cone a pyramid. The corners of the tower are 1.41 times half from its
    // axis, and the larger radius lets the roof reach past them.
    mesh.cone({0, height, z}, {0, height + spire, z}, half * 1.7f, 4, kSlate);
    // Runs right through the tower and stands out 0.1 on two faces, where its ends show as round
    // panes.
    mesh.cylinder({-half - 0.1f, height - 1.6f, z}, {half + 0.1f, height - 1.6f, z}, half * 0.55f, 8, kGlass);
}

void build(MeshBuilder& mesh, const Building& building, Dice& dice)
{
    constexpr std::array kPlasters{rgb(0xf1e6cf), rgb(0xe9d3a8), rgb(0xf3efe6), rgb(0xdfc3b0)};
    // Drawn even for a building that has its own colour, so that giving one a colour does not
    // shift the draws of those after it.
    const Colour32 plaster = kPlasters.at(truncateToInt(dice.between(0, kPlasters.size())));
    const Vec3 size = building.size();
    mesh.setTransform(building.pose.groundFrame());
    switch (building.kind) {
    case Building::Kind::House:
        buildHall(mesh, size, 3, building.colour.value_or(plaster), shade(kTiles, dice.between(0.85f, 1.1f)));
        addWindows(mesh, size, 1.5f, 1.6f);
        mesh.box({0.6f, size.y, 1.5f}, {1.6f, size.y + 4.2f, 2.5f}, kBrick);
        break;
    case Building::Kind::Barn:
        buildHall(mesh, size, 3.6f, building.colour.value_or(rgb(0x9c4a3c)), kSlate);
        mesh.box({-size.x / 2 - 0.1f, 0, -2}, {size.x / 2 + 0.1f, 3.2f, 2}, rgb(0xe9e0cd));
        break;
    case Building::Kind::Church:
        buildHall(mesh, size, 4, building.colour.value_or(plaster), kSlate);
        addWindows(mesh, size, 1.8f, 3);
        addTower(mesh, size.z / 2, 2.3f, 13, 8, building.colour.value_or(plaster));
        break;
    case Building::Kind::Station:
        buildHall(mesh, size, 2.6f, building.colour.value_or(plaster), kTiles);
        addWindows(mesh, size, 1.2f, 2.6f);
        addTower(mesh, 0, 2, 11.5f, 3, building.colour.value_or(plaster));
        break;
    case Building::Kind::Factory:
        buildHall(mesh, size, 2.5f, building.colour.value_or(kBrick), kSlate);
        addWindows(mesh, size, 2, 3.5f);
        mesh.frustum(atHeight(kChimneyTop, -1), kChimneyTop, 1.9f, 1.1f, 8, kBrick);
        // The chimney has narrowed to about 1.2 at this height, so a radius of 1.35 makes the band
        // stand out from the brick.
        mesh.cylinder(kChimneyTop - kUp * 3.5f, kChimneyTop - kUp * 2, 1.35f, 8, plaster);
        break;
    }
}

} // namespace

void addBuildings(LevelScene& scene, const Layout& layout)
{
    MeshBuilder mesh;
    Dice dice;
    for (const Building& building : layout.landscape.buildings) {
        build(mesh, building, dice);
        // The smoke starts from the same constant that shapes the chimney, so the two move
        // together. The point is in the building's frame and has to be brought into the scene's.
        if (!building.smoke.empty())
            addSmoke(scene, transformPoint(building.pose.groundFrame(), kChimneyTop), building.smoke);
    }
    scene.addMesh(Package::kRoot, "ms:buildings", mesh);
}

} // namespace ferrovane::packer
