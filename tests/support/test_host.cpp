/*
 * Connects the engine and the module to each other and advances them without the launcher's loop.
 * Everything that takes time goes through frame: run is runUntil with a condition that never
 * holds, and play takes a frame after each step of its script. The add functions build a scene
 * from objects of the Level layer, each resting on addNode. What the engine logs is kept line by
 * line for logged to search.
 */
#include "support/test_host.h"

#include "engine/scene/animation.h"
#include "engine/scene/mesh.h"
#include "engine/services/script.h"
#include "game/core/module.h"

#include <algorithm>
#include <sstream>

namespace ferrovane::test {

TestHost::TestHost(bool gameFeatures)
    : engine({.dataRoot = data.path(),
              .userFolder = user.path(),
              .gameFeatures = gameFeatures,
              .logSink =
                  [this](LogKind kind, std::string_view line) {
                      // The engine may log while it is being constructed, so log has to be
                      // declared before engine. The sink holds this, which ties it to the host's
                      // address.
                      log.push_back({kind, std::string(line)});
                  }}),
      game(*interconnect(&engine))
{
    engine.connect(game);
    // These flags are not the host's own and outlast it, so each host sets them afresh.
    moduleRunning = true;
    hasGivenUp = false;

    engine::Scene& scene = engine.scene();
    for (const auto& [layer, root] : {std::pair{DisplayLayer::World, &scene.worldRoot()},
                                      {DisplayLayer::Ui, &scene.uiRoot()},
                                      {DisplayLayer::Overlay, &scene.overlayRoot()}}) {
        engine.setupLayer(layer, engine.objects().lookupHandle(root), kNullHandle, {});
        engine.showLayer(layer, true);
    }
    engine.activateLayers(1, 1);
    engine.pointer().setActive(true);
}

void TestHost::frame()
{
    // The step is in seconds, 1/60 at the default rate. onTick has to run between the two halves
    // of the engine's frame.
    engine.beginFrame(1 / framesPerSecond);
    if (onTick)
        onTick();
    engine.finishFrame();
}

void TestHost::run(Seconds time)
{
    runUntil([] { return false; }, time);
}

bool TestHost::runUntil(const std::function<bool()>& condition, Seconds limit)
{
    // The limit is turned into frames once, at the start: 2 seconds at 60 frames each are 120. The
    // condition is asked before the first frame and again after the last, so one that holds
    // already costs no frame, and one that comes true on the very last frame still counts.
    for (long frames = std::lround(limit.count() * framesPerSecond); !condition(); --frames) {
        if (frames <= 0)
            return false;
        frame();
    }
    return true;
}

std::string TestHost::play(std::string_view script)
{
    // Recorded before it runs, so that a failing script is in there as well. The added newline
    // keeps the next script from continuing its last line.
    played.append(script).append(script.ends_with('\n') ? "" : "\n");
    std::ostringstream output;
    std::istringstream input{std::string(script)};
    for (engine::Script lines(engine, "script", input, output); lines.step();)
        frame();
    if (const auto& failure = engine.log().failure())
        throw std::runtime_error(*failure);
    return output.str();
}

// Counts lines, not occurrences: a line that has the text twice counts once.
int TestHost::logged(std::string_view text) const
{
    return static_cast<int>(std::ranges::count_if(
        log, [text](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
}

int TestHost::playing(std::string_view sound)
{
    const engine::Clip* clip = engine.sound().findClip(sound);
    // Voices are matched by the path of their clip, and one that is listed but no longer plays is
    // left out. A sound without a clip gives 0.
    return static_cast<int>(std::ranges::count_if(engine.sound().voices(), [&](const auto& entry) {
        return clip && engine.sound().isPlaying(entry.second) && entry.second.clip->path == clip->path;
    }));
}

SceneNode& TestHost::addNode(std::string_view name, ClassId carried, SceneNode* parent)
{
    engine::Node& node = *engine.objects().create<engine::Node>(ObjectLayer::Level);
    node.setName(name);
    node.setParent(parent ? parent : &engine.scene().worldRoot());
    node.attach(engine.objects().create(carried, ObjectLayer::Level));
    return node;
}

SceneNode& TestHost::addTransform(std::string_view name, const Matrix4& matrix, SceneNode* parent)
{
    SceneNode& node = addNode(name, ClassId::Transform, parent);
    engine.objects().find<Transform>(node.attachedObject())->setMatrix(matrix);
    return node;
}

// Corners are not shared: each becomes a vertex of its own, indexed 0, 1, 2 and so on. The indices
// have 16 bits, so a mesh can hold at most 65536 corners. No corners at all give an empty
// geometry.
SceneNode& TestHost::addMesh(std::string_view name, std::span<const Vec3> corners, SceneNode* parent)
{
    engine::Vertices vertices;
    for (const Vec3 corner : corners) {
        vertices.indices.push_back(static_cast<std::uint16_t>(vertices.positions.size()));
        vertices.positions.push_back(asPoint(corner));
    }
    auto* geometry = engine.objects().create<engine::Geometry>(ObjectLayer::Level);
    geometry->assign(std::move(vertices));

    SceneNode& node = addNode(name, ClassId::Mesh, parent);
    MeshSubset* subset = engine.objects().find<Mesh>(node.attachedObject())->makeSubsets();
    subset->setGeometry(geometry);
    subset->setMaterial(engine.objects().create<Material>(ObjectLayer::Level));
    return node;
}

SceneNode& TestHost::addBox(std::string_view name, Vec3 min, Vec3 max, SceneNode* parent)
{
    // A corner's bits say which of x, y and z are at their maximum.
    constexpr int kFaces[][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    std::vector<Vec3> corners;
    // Each face becomes two triangles, so {0, 4, 6, 2} gives 0-4-6 and 0-6-2, and the box has 36
    // corners. Corner 6 is binary 110: y and z at their maximum, x at its minimum. The order
    // within a face decides which way it looks; reversing it would turn that side inwards.
    for (const auto& face : kFaces)
        for (const int corner : {face[0], face[1], face[2], face[0], face[2], face[3]})
            corners.push_back(
                {corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z});
    return addMesh(name, corners, parent);
}

SceneNode& TestHost::addCamera(std::string_view name, const Matrix4& matrix)
{
    SceneNode& node = addNode(name, ClassId::Camera, &addTransform("tr:camera", matrix));
    // The layer takes the camera's node, not the transform above it that carries the matrix. A
    // later call replaces the camera.
    engine.setLayerCamera(DisplayLayer::World, engine.objects().lookupHandle(&node));
    return node;
}

Animation& TestHost::makeCurve(std::span<const Vec3> points)
{
    auto* curve = engine.objects().create<engine::AnimationObject>(ObjectLayer::Level);
    curve->setCurve(points);
    return *curve;
}

} // namespace ferrovane::test
