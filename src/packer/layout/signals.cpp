#include "packer/layout/scene_parts.h"

#include <fmt/core.h>

namespace ferrovane::packer {

namespace {

// Signals are several times their true size, and turn their faces to the opening view rather than to the
// driver: it is the player who has to read them. An arrow on the ground shows which trains they hold.
constexpr float kHeadHeight = 5.6f;

constexpr Colour32 kBlack = rgb(0x1b1c21);
constexpr Colour32 kPaint = rgb(0xf4f2ea);
constexpr Colour32 kRed = rgb(0xff2a20);
constexpr Colour32 kGreen = rgb(0x1fe84a);

/// Its two faces are `depth` away from its centre.
void addDisc(MeshBuilder& mesh, Vec3 centre, Vec3 depth, float radius, Colour32 colour)
{
    mesh.cylinder(centre - depth, centre + depth, radius, 8, colour);
}

void buildFoot(MeshBuilder& mesh, const Signal& signal)
{
    constexpr float kTop = 0.2f;
    mesh.setTransform(signal.foot().groundFrame());
    mesh.cylinder({}, {0, kHeadHeight - 0.6f, 0}, 0.32f, 5, kPaint);
    const auto dart = [&mesh](float size, float height, Colour32 colour) {
        mesh.triangle({-size, height, 2.2f - size}, {0, height, 2.2f + 1.9f * size},
                      {size, height, 2.2f - size}, colour);
    };
    dart(2, kTop, kBlack);
    dart(1.25f, kTop + 0.1f, kPaint);
}

/// Its -Z points to the viewer.
void addLightHead(LevelScene& scene, NodeId signal, const std::string& meshName)
{
    constexpr float kLampSpacing = 1.2f;
    constexpr float kLampIntensity = 5; // fills the lens
    const NodeId head = scene.addTransform(signal, "tr:head");
    const auto outline = [](float x, float y, float z) {
        const float cut = x * 0.55f;
        return std::vector<Vec3>{{-x, cut - y, z}, {-x, y - cut, z}, {cut - x, y, z},  {x - cut, y, z},
                                 {x, y - cut, z},  {x, cut - y, z},  {x - cut, -y, z}, {cut - x, -y, z}};
    };
    MeshBuilder mesh;
    mesh.extrude(outline(1.85f, 3, -0.2f), {0, 0, 0.3f}, kPaint);
    mesh.extrude(outline(1.55f, 2.7f, -0.35f), {0, 0, 0.6f}, kBlack);
    for (const bool red : {true, false}) {
        const Vec3 lens{0, red ? kLampSpacing : -kLampSpacing, -0.4f};
        const Colour32 colour = red ? kRed : kGreen;
        addDisc(mesh, lens, {0, 0, 0.1f}, 0.9f, shade(colour, 0.2f));
        scene.addLamp(head, red ? "tr:$ap_red" : "tr:$ap_green", lens - Vec3{0, 0, 0.3f}, colour,
                      kLampIntensity);
    }
    scene.addMesh(head, meshName, mesh, {.collides = false});
}

/// The game turns the arm about X, from 270 degrees at danger to 210 when clear: from level along +Z to 60
/// degrees up. It carries a red and a green disc, of which a fixed blind shows one at a time.
void addArm(LevelScene& scene, NodeId signal, const std::string& meshName)
{
    constexpr float kSwing = 60 * kRadiansPerDegree;
    constexpr float kDisc = 1.15f;
    constexpr Vec3 kPivot{0, 1.5f, 0};
    constexpr Vec3 kWindow{0, -2.35f, 0};
    const Matrix4 atDanger = makeRotationX(270 * kRadiansPerDegree);
    const auto swung = [kWindow](float angle) { return transformPoint(makeRotationX(angle), kWindow); };

    MeshBuilder arm;
    arm.setMaterial(kUnlit);
    arm.setTransform(transposeMatrix4(atDanger)); // so that it can be drawn as it stands at danger
    arm.box({-0.4f, -0.45f, -0.5f}, {0.4f, 0.45f, 5.2f}, kPaint);
    arm.box({-0.45f, -0.5f, 3.7f}, {0.45f, 0.5f, 4.5f}, kBlack);
    addDisc(arm, kWindow, {0.2f, 0, 0}, kDisc, kRed);
    addDisc(arm, swung(kSwing), {0.2f, 0, 0}, kDisc, kGreen);
    scene.addMesh(scene.addTransform(signal, "tr:arm", atDanger * makeTranslation(kPivot)), meshName, arm,
                  {.collides = false});

    MeshBuilder blind;
    addDisc(blind, kWindow, {0.1f, 0, 0}, kDisc + 0.5f, kBlack);
    addDisc(blind, {0, -0.6f, 0}, {0.1f, 0, 0}, 1.6f, kBlack);
    for (const float angle : {-kSwing, kSwing})
        addDisc(blind, swung(angle), {0.3f, 0, 0}, kDisc + 0.12f, kBlack);
    scene.addMesh(scene.addTransform(signal, "tr:blind", makeTranslation(kPivot)), "ms:blind", blind,
                  {.collides = false});
}

/// Leaning back, a head faces a camera that looks down on it, and its lamps show over it from behind too.
Matrix4 headFrame(const View& view, const Signal& signal)
{
    constexpr float kLean = 0.6f;
    const Pose foot{signal.foot().position, normalizeVec3(atHeight(view.at - view.from, 0))};
    const Matrix4 facing = makeRotationX(kLean) * makeTranslation(kUp * kHeadHeight) * foot.groundFrame();
    if (!signal.arm)
        return facing;
    // An arm points across the view, away from the train that waits at it.
    return makeRotationY(dot(foot.left(), signal.joint.forward) > 0 ? kPi / 2 : -kPi / 2) * facing;
}

void addSignal(LevelScene& scene, const Layout& layout, const Signal& signal)
{
    // The game finds a clicked signal by the name of the mesh's grandparent.
    const std::string key = signal.key();
    const Matrix4 head = headFrame(layout.view, signal);
    const NodeId node = scene.addTransform(Package::kRoot, "tr:" + key, head);
    (signal.arm ? addArm : addLightHead)(
        scene, node,
        fmt::format("ms:{}|{}|{}", key, layout.segments[signal.from].name, layout.segments[signal.to].name));

    // The head takes its own clicks. The post is slender, and has a box that hugs it: an unseen box that
    // reached further would take the clicks meant for a signal behind it.
    constexpr float kPostReach = 0.9f;
    const Matrix4 upright = makeTranslation(atHeight(head.translation(), 0)) * invertMatrix4(head);
    MeshBuilder box;
    box.box({-kPostReach, 0, -kPostReach}, {kPostReach, kHeadHeight, kPostReach}, kWhite);
    scene.addMesh(scene.addTransform(node, "tr:upright", upright), "ms:click_" + signal.name, box, kClickBox);
}

} // namespace

void addSignals(LevelScene& scene, const Layout& layout)
{
    MeshBuilder feet;
    for (const Signal& signal : layout.signals) {
        addSignal(scene, layout, signal);
        buildFoot(feet, signal);
    }
    scene.addMesh(Package::kRoot, "ms:signal_feet", feet, kSlender);
}

} // namespace ferrovane::packer
