#include "base/signal_parts.h"
#include "packer/layout/scene_parts.h"

#include <fmt/core.h>

#include <array>
#include <cmath>

namespace ferrovane::packer {

namespace {

// Signals are several times their true size, and turn their faces to the opening view rather than to the
// driver: it is the player who has to read them. An arrow on the ground shows which trains they hold.
constexpr float kHeadHeight = 5.6f;

constexpr Colour32 kBlack = rgb(0x1b1c21);
constexpr Colour32 kPaint = rgb(0xf4f2ea);
constexpr Colour32 kRed = rgb(0xff2a20);
constexpr Colour32 kGreen = rgb(0x1fe84a);
/// Seen from in front, from inside.
const Material kHood{.name = "hood", .doubleSided = true};

/// Its two faces are `depth` away from its centre.
void addDisc(MeshBuilder& mesh, Vec3 centre, Vec3 depth, float radius, Colour32 colour)
{
    mesh.cylinder(centre - depth, centre + depth, radius, 8, colour);
}

/// A dart of that size on the ground ahead of the post, its corners in metres.
std::array<Vec3, 3> dart(const Signal& signal, float size, float height)
{
    constexpr float kAhead = 2.2f;
    const Matrix4 frame = signal.foot().groundFrame();
    return {transformPoint(frame, {-size, height, kAhead - size}),
            transformPoint(frame, {0, height, kAhead + 1.9f * size}),
            transformPoint(frame, {size, height, kAhead - size})};
}

constexpr float kArrowSize = 2;
constexpr float kArrowHeight = 0.2f;

/// A white dart on a black one, placed from `origin`. It is the signal's own: a click on it sets the signal.
MeshBuilder buildArrow(const Signal& signal, Vec3 origin)
{
    MeshBuilder mesh;
    mesh.setTransform(makeTranslation(-origin));
    const auto add = [&mesh](const std::array<Vec3, 3>& corners, Colour32 colour) {
        mesh.triangle(corners[0], corners[1], corners[2], colour);
    };
    add(signalArrow(signal), kBlack);
    add(dart(signal, 1.25f, kArrowHeight + 0.1f), kPaint);
    return mesh;
}

void buildPost(MeshBuilder& mesh, const Signal& signal)
{
    mesh.setTransform(signal.foot().groundFrame());
    mesh.cylinder({}, {0, kHeadHeight - 0.6f, 0}, 0.32f, 5, kPaint);
}

/// Eight-sided all round, and as wide from every side.
void addBall(MeshBuilder& mesh, Vec3 centre, Vec3 axis, float radius, Colour32 colour)
{
    constexpr float kShoulder = 0.42f;
    const Vec3 shoulder = axis * (kShoulder * radius);
    const Vec3 tip = axis * radius;
    const float girth = radius * std::sqrt(1 - kShoulder * kShoulder);
    mesh.frustum(centre - tip, centre - shoulder, 0, girth, 8, colour);
    mesh.cylinder(centre - shoulder, centre + shoulder, girth, 8, colour);
    mesh.frustum(centre + shoulder, centre + tip, girth, 0, 8, colour);
}

/// Its -Z points to the viewer. A lamp shows through whatever stands in front of it, so from behind or beside
/// the head its glass would fall beside the housing, where nothing of the signal is to be clicked. So each
/// lens sits at the back of a hood, and the housing is deep: between them they take in the whole glass, and
/// an unseen ball as wide as the glass takes the lamp's clicks.
void addLightHead(LevelScene& scene, NodeId signal, const std::string& meshName)
{
    constexpr float kLampSpacing = 1.35f;
    constexpr float kLampIntensity = 6.5f; // a little wider than the lens, so that it reads from far off
    // The engine draws a lamp's glass so many metres wide per unit of intensity.
    constexpr float kGlassRadiusPerIntensity = 0.18f;
    constexpr float kGlassRadius = kGlassRadiusPerIntensity * kLampIntensity;
    // Eight-sided, and no narrower than the glass across its flats.
    const float lampBallRadius = kGlassRadius / std::cos(kPi / 8);
    const float hoodRadius = (lampBallRadius + 0.02f) / std::cos(kPi / 8);
    constexpr float kFace = -0.35f;
    const NodeId head = scene.addTransform(signal, "tr:head");
    const auto outline = [](float x, float y, float z) {
        const float cut = x * 0.55f;
        return std::vector<Vec3>{{-x, cut - y, z}, {-x, y - cut, z}, {cut - x, y, z},  {x - cut, y, z},
                                 {x, y - cut, z},  {x, cut - y, z},  {x - cut, -y, z}, {cut - x, -y, z}};
    };
    MeshBuilder mesh;
    mesh.extrude(outline(1.85f, 3, -0.2f), {0, 0, 0.3f}, kPaint);
    mesh.extrude(outline(1.55f, 2.7f, kFace), {0, 0, 1.2f}, kBlack);
    MeshBuilder lampBoxes;
    for (const bool red : {true, false}) {
        const Vec3 lens{0, red ? kLampSpacing : -kLampSpacing, kFace - 0.05f};
        const Colour32 colour = red ? kRed : kGreen;
        addDisc(mesh, lens, {0, 0, 0.1f}, 0.9f, shade(colour, 0.2f));
        const Vec3 lamp = lens - Vec3{0, 0, 0.1f};
        scene.addLamp(head, red ? "tr:$ap_red" : "tr:$ap_green", lamp, colour, kLampIntensity);
        addBall(lampBoxes, lamp, {0, 0, 1}, lampBallRadius, kWhite);

        std::vector<Vec2> ring;
        for (int corner = 0; corner <= 8; ++corner) {
            const float angle = kPi / 8 + kPi / 4 * static_cast<float>(corner);
            ring.push_back({hoodRadius * std::cos(angle), hoodRadius * std::sin(angle)});
        }
        const std::array<Matrix4, 2> along{makeTranslation(lamp - Vec3{0, 0, lampBallRadius + 0.05f}),
                                           makeTranslation(Vec3{lens.x, lens.y, kFace})};
        mesh.setMaterial(kHood);
        mesh.sweep(ring, along, kBlack);
        mesh.setMaterial({});
    }
    scene.addMesh(head, meshName, mesh, {.collides = false});
    scene.addMesh(head, "ms:lamps", lampBoxes, kClickBox);
}

/// The game turns the arm about X, from 270 degrees at danger to 210 when clear: from level along +Z to 60
/// degrees up. A red ball at the end of its short side and a green one on a spoke below the blade swing with
/// it, and a closed case below the pivot takes in one of them at a time: the one left out shows the state
/// from every side, from above and from behind as well as from the front. The arm takes its clicks where it
/// stands in either state, so that a second click on the spot of the first sets the signal back.
void addArm(LevelScene& scene, NodeId signal, const std::string& meshName)
{
    constexpr float kSwing = 60 * kRadiansPerDegree;
    constexpr float kBall = 1.25f;
    constexpr float kReach = 3.3f; // of either ball from the pivot
    constexpr float kRoom = 0.12f; // between a ball and its case
    constexpr Vec3 kPivot{0, 1.5f, 0};
    const Matrix4 atDanger = makeRotationX(270 * kRadiansPerDegree);
    const Matrix4 atClear = makeRotationX(210 * kRadiansPerDegree);
    const auto around = [](float angle) { return Vec3{0, std::sin(angle), std::cos(angle)} * kReach; };
    const Vec3 red = around(kPi);
    const Vec3 green = around(-kSwing);

    // As it stands at danger.
    const auto buildArm = [&](MeshBuilder& arm) {
        arm.box({-0.4f, -0.45f, -0.5f}, {0.4f, 0.45f, 5.2f}, kPaint);
        arm.box({-0.45f, -0.5f, 3.7f}, {0.45f, 0.5f, 4.5f}, kBlack);
        arm.beam({}, red, 0.5f, 0.5f, kBlack);
        arm.beam({}, green, 0.5f, 0.5f, kBlack);
        for (const auto& [place, colour] : {std::pair{red, kRed}, {green, kGreen}}) {
            addBall(arm, place, {1, 0, 0}, kBall, colour);
            addDisc(arm, place, {0.15f, 0, 0}, kBall + 0.5f, kBlack); // a rim that sets it off against grass
        }
    };
    MeshBuilder arm;
    arm.setMaterial(kUnlit);
    arm.setTransform(transposeMatrix4(atDanger)); // so that the game's turn sets it at danger
    buildArm(arm);
    scene.addMesh(scene.addTransform(signal, "tr:arm", atDanger * makeTranslation(kPivot)), meshName, arm,
                  {.collides = false});

    // Where the red ball is when clear and the green one at danger.
    const Vec3 tuckedRed = around(kPi + kSwing);
    const Vec3 tuckedGreen = green;
    constexpr float kHalf = kBall + kRoom;
    MeshBuilder housing;
    housing.box({-kHalf, tuckedRed.y - kHalf, tuckedRed.z - kHalf},
                {kHalf, tuckedGreen.y + kHalf, tuckedGreen.z + kHalf}, kBlack);
    const NodeId still = scene.addTransform(signal, "tr:case", makeTranslation(kPivot));
    scene.addMesh(still, "ms:case", housing, {.collides = false});
    MeshBuilder bothPlaces;
    for (const Matrix4& place : {Matrix4{}, transposeMatrix4(atDanger) * atClear}) {
        bothPlaces.setTransform(place);
        buildArm(bothPlaces);
    }
    scene.addMesh(still, std::string(kArmReachMesh), bothPlaces, kClickBox);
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
    const Vec3 base = atHeight(head.translation(), 0);
    MeshBuilder box;
    box.box({-kPostReach, 0, -kPostReach}, {kPostReach, kHeadHeight, kPostReach}, kWhite);
    const NodeId upright =
        scene.addTransform(node, "tr:upright", makeTranslation(base) * invertMatrix4(head));
    scene.addMesh(upright, "ms:click_" + signal.name, box, kClickBox);
    scene.addMesh(upright, "ms:arrow_" + signal.name, buildArrow(signal, base),
                  {.collides = false, .shadow = false});
}

} // namespace

void addSignals(LevelScene& scene, const Layout& layout)
{
    MeshBuilder posts;
    for (const Signal& signal : layout.signals) {
        addSignal(scene, layout, signal);
        buildPost(posts, signal);
    }
    scene.addMesh(Package::kRoot, "ms:signal_feet", posts, kSlender);
}

std::array<Vec3, 3> signalArrow(const Signal& signal)
{
    return dart(signal, kArrowSize, kArrowHeight);
}

} // namespace ferrovane::packer
