#include "packer/vehicles/vehicle.h"

#include "packer/vehicles/shapes.h"

#include <fmt/core.h>

namespace ferrovane::packer {
namespace {

// The loading gauge. Only a pantograph, which is narrow, may reach up to the wire.
constexpr float kWidest = 310;
constexpr float kHighest = 450;
constexpr float kWidestPantograph = 180;
constexpr float kWireHeight = 560;

constexpr float kTrackGauge = 150;
constexpr float kWheelWidth = 18;
constexpr int kWheelSides = 10;
/// A rod's pin is this share of the wheel's radius from the axle.
constexpr float kCrankShare = 0.5f;

/// The game plays a wagon's motions by the distance that it has rolled.
constexpr float kMotionSecondsPerCentimetre = 0.004f;
constexpr int kKeysPerTurn = 16;

constexpr Vec3 kForward{1, 0, 0};
constexpr Vec3 kLeft{0, 0, 1};
/// The follow camera looks down by 45 degrees and slides backwards along its line of sight, so that it rises
/// as it falls back. From well behind and above the head it sees the locomotive and its icons as it stands at
/// its entry, over the portal's wall, and once under way the whole train with the line ahead beyond it.
constexpr Vec3 kCameraDirection{1, -1, 0};
constexpr Vec3 kHeadlightDirection{1, -0.06f, 0};
constexpr Vec3 kLeftSteamDirection{-1, 0, 0.6f};

void checkFits(const MeshBuilder& mesh, const WagonFile& wagon, const TomlValue& source)
{
    constexpr float kRounding = 0.01f;
    const BoundingBox box = mesh.bounds();
    // The couplers are where the wagon's file says, which may be a default that its author never wrote.
    const auto failPast = [&](std::string_view coupler, float x, std::string_view key) {
        source.fail(fmt::format("this passes the {} coupler, reaching x = {:g}: {} gives {}", coupler, x,
                                wagon.file.string(), wagon.given(key)));
    };
    if (box.max.x > wagon.definition.d1 + kRounding)
        failPast("front", box.max.x, "d1");
    if (box.min.x < -wagon.definition.d3 - kRounding)
        failPast("rear", box.min.x, "d3");
    const float width = 2 * std::max(box.max.z, -box.min.z);
    if (width > kWidest + kRounding)
        source.fail(fmt::format("this is wider than {} cm", kWidest));
    const float highest = width <= kWidestPantograph ? kWireHeight : kHighest;
    if (box.min.y < -kRounding || box.max.y > highest + kRounding)
        source.fail(fmt::format("this does not stay between the rails' top and {} cm above it", highest));
}

/// One turn of a wheel that rolls forward, as the poses that `pose` makes of its rotations.
template <class Pose>
Motion rollingMotion(float radius, Pose pose)
{
    Motion motion{2 * kPi * radius * kMotionSecondsPerCentimetre};
    for (int key = 0; key < kKeysPerTurn; ++key)
        motion.keys.push_back(pose(makeRotationZ(-2 * kPi * static_cast<float>(key) / kKeysPerTurn)));
    return motion;
}

MeshBuilder onBothSides(const MeshBuilder& left)
{
    MeshBuilder both = left;
    both.append(left, kOtherSide);
    return both;
}

Vehicle::MovingPart buildAxle(float x, float radius, Colour32 colour)
{
    constexpr float kOutside = (kTrackGauge + kWheelWidth) / 2;
    constexpr float kSpokeShade = 1.9f;
    // A pale spoke shows the wheel turning.
    MeshBuilder spoke;
    const float a = radius * 0.85f, b = radius * 0.16f, z = kOutside + 2;
    spoke.quad({-a, -b, z}, {a, -b, z}, {a, b, z}, {-a, b, z}, shade(colour, kSpokeShade));
    // One drum serves as both wheels: its middle is out of sight, and it takes half the triangles.
    MeshBuilder wheels = onBothSides(spoke);
    wheels.cylinder(kLeft * -kOutside, kLeft * kOutside, radius, kWheelSides, colour);
    return {{x, radius, 0}, rollingMotion(radius, std::identity{}), wheels};
}

Vehicle::MovingPart buildRods(float frontAxle, float rearAxle, float radius)
{
    constexpr float kThickness = 14;
    constexpr Vec3 kOutside = kLeft * (kTrackGauge / 2 + kWheelWidth + kThickness / 2);
    constexpr Colour32 kSteel = rgb(0xd8dadc);
    MeshBuilder rod;
    rod.beam(kOutside + kForward * frontAxle, kOutside + kForward * rearAxle, kThickness, kThickness, kSteel);
    const auto followPin = [radius](const Matrix4& turn) {
        return makeTranslation(turn.xAxis() * (radius * kCrankShare));
    };
    return {kUp * radius, rollingMotion(radius, followPin), onBothSides(rod)};
}

void readWheels(Vehicle& vehicle, const TomlValue& wheels, const TomlValue& palette, const WagonFile& wagon)
{
    wheels.allowKeys({"axles", "radius", "colour", "rods"});
    const float radius = wheels["radius"].number(10, 150);
    const auto axles = wheels["axles"].items();
    for (const TomlValue& axle : axles)
        vehicle.movingParts.push_back(
            buildAxle(axle.number(radius - wagon.definition.d3, wagon.definition.d1 - radius), radius,
                      paintOf(wheels, palette)));
    if (!wheels.booleanOr("rods", false))
        return;
    if (axles.size() < 2 || axles.front().number() == axles.back().number())
        wheels.fail("rods need two axles to join");
    vehicle.movingParts.push_back(buildRods(axles.front().number(), axles.back().number(), radius));
}

std::vector<Vehicle::Anchor> readAnchors(const TomlValue& table, const WagonFile& wagon)
{
    table.allowKeys({"icons", "camera", "headlights", "smoke", "steam", "flares"});
    std::vector<Vehicle::Anchor> anchors;
    const auto addLettered = [&anchors](const std::string& stem, const std::vector<TomlValue>& points) {
        char letter = 'A';
        for (const TomlValue& point : points)
            anchors.push_back({stem + letter++, frameAlong(kHeadlightDirection, point.vec3())});
    };

    if (wagon.definition.isMotor()) {
        // Icons line up towards -X. With X down they pile up from the roof, and any number clears it.
        anchors.push_back({"tr:$ap_ico", makeBasisMatrix(-kUp, kForward, kLeft, table["icons"].vec3())});
        anchors.push_back({"tr:$ap_cam", frameAlong(kCameraDirection, table["camera"].vec3())});
        addLettered("tr:$ap_light", table["headlights"].items(3));
    }
    if (wagon.definition.isMotor() && wagon.definition.biohazard)
        addLettered("tr:$ap_flare_", table["flares"].items(4));
    if (const auto chimney = table.find("smoke"))
        anchors.push_back({"tr:$ap_smoke", frameAlong(kUp, chimney->vec3())});
    if (const auto valve = table.find("steam")) {
        anchors.push_back({"tr:$ap_steamL", frameAlong(kLeftSteamDirection, valve->vec3())});
        anchors.push_back({"tr:$ap_steamR", frameAlong(transformVector(kOtherSide, kLeftSteamDirection),
                                                       transformPoint(kOtherSide, valve->vec3()))});
    }
    return anchors;
}

} // namespace

MeshBuilder Vehicle::atRest() const
{
    MeshBuilder whole = body;
    for (const MovingPart& part : movingParts)
        whole.append(part.mesh, part.motion.keys.front() * makeTranslation(part.origin));
    return whole;
}

Vehicle readVehicle(const TomlValue& source, const WagonFile& wagon)
{
    source.allowKeys({"parts", "wheels", "colours", "anchors"});
    const TomlValue palette = source["colours"];
    Vehicle vehicle;
    for (const TomlValue& part : source["parts"].items()) {
        const MeshBuilder mesh = buildPart(part, palette);
        checkFits(mesh, wagon, part);
        vehicle.body.append(mesh);
    }
    if (vehicle.body.isEmpty())
        source["parts"].fail("a vehicle needs at least one part");
    for (const TomlValue& wheels : source.itemsOrNone("wheels"))
        readWheels(vehicle, wheels, palette, wagon);
    if (wagon.definition.isMotor() || source.find("anchors"))
        vehicle.anchors = readAnchors(source["anchors"], wagon);

    // Of a wagon without a motor the game shows only the body.
    if (!wagon.definition.isMotor()) {
        vehicle.body = vehicle.atRest();
        vehicle.movingParts.clear();
    }
    return vehicle;
}

void addVehicle(Package& package, NodeId parent, const std::string& name, const Vehicle& vehicle)
{
    const NodeId group = package.add(parent, "tr:" + name);
    package.add(group, "ms:" + name, vehicle.body, {.collides = false});
    for (const auto& [anchor, place] : vehicle.anchors)
        package.add(group, anchor, place);

    int number = 0;
    for (const auto& [origin, motion, mesh] : vehicle.movingParts) {
        const NodeId pivot = package.add(group, fmt::format("anim{}", ++number), makeTranslation(origin));
        package.add(package.add(pivot, "motion", motion), "ms:running_gear", mesh,
                    {.picked = false, .collides = false, .shadow = false});
    }
}

} // namespace ferrovane::packer
