#pragma once

#include "engine/services/engine.h"
#include "support/folder.h"

#include <chrono>
#include <functional>
#include <span>

namespace ferrovane::test {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

struct LogLine {
    LogKind kind;
    std::string text;
};

/// The real engine on two empty folders, with the module connected but not started: a test calls the part
/// that it is about. The three layers are set up and shown, the pointer is active and moduleRunning is set.
class TestHost {
public:
    explicit TestHost(bool gameFeatures = true);

    TempFolder data;
    TempFolder user;
    std::vector<LogLine> log;
    engine::Engine engine;
    GameInterface& game;

    /// Runs at each frame in the place of the module's tick, such as updateLevel.
    std::function<void()> onTick;
    double framesPerSecond = 60;

    void frame();
    void run(Seconds time);
    /// Runs until the condition holds; false when the time is up first.
    bool runUntil(const std::function<bool()>& condition, Seconds limit);
    /// Runs the lines of an input script to their end, and answers what they printed.
    /// Throws when one fails.
    std::string play(std::string_view script);
    /// All that play was given, as one script.
    std::string played;

    /// How many log lines hold the text.
    int logged(std::string_view text) const;
    /// How many voices are playing that sound.
    int playing(std::string_view sound);
    std::size_t objectCount() { return engine.objects().objectCount(); }

    // A scene in code. A null parent is the world's root.

    /// A node that carries a new object of that class.
    SceneNode& addNode(std::string_view name, ClassId carried, SceneNode* parent = nullptr);
    SceneNode& addTransform(std::string_view name, const Matrix4& matrix = {}, SceneNode* parent = nullptr);
    /// A mesh of one subset with a plain material; three corners make a triangle.
    SceneNode& addMesh(std::string_view name, std::span<const Vec3> corners, SceneNode* parent = nullptr);
    /// A closed box that faces outwards.
    SceneNode& addBox(std::string_view name, Vec3 min, Vec3 max, SceneNode* parent = nullptr);
    /// A camera below a transform of its own, made the world layer's.
    SceneNode& addCamera(std::string_view name, const Matrix4& matrix = {});
    /// A curve through the points, which no node carries.
    Animation& makeCurve(std::span<const Vec3> points);
};

} // namespace ferrovane::test
