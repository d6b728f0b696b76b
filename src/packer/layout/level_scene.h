#pragma once

#include "packer/layout/track_definition.h"
#include "packer/model/package.h"

namespace ferrovane::packer {

class Ground;

/// A layout with all that is known about it.
struct Level {
    const Layout& layout;
    const TrackDefinition& definition;
    const Ground& ground;
};

/// Neither the mouse nor the camera is to be stopped by it: wires, trees, masts.
inline constexpr MeshFlags kSlender{.picked = false, .collides = false};
/// The same, and it lies too flat to cast a shadow.
inline constexpr MeshFlags kFlat{.picked = false, .collides = false, .shadow = false};
inline constexpr MeshFlags kClickBox{.drawn = false, .collides = false, .shadow = false};

/// Shows its colours at any time of day.
inline const Material kUnlit{.lit = false};

/// A level's package while it is built. It takes metres, and stores centimetres.
class LevelScene {
public:
    NodeId addTransform(NodeId parent, std::string name, Matrix4 placement = {});
    /// A mesh without triangles is left out.
    void addMesh(NodeId parent, std::string name, const MeshBuilder& mesh, MeshFlags flags = {});
    /// A light that is switched off, below an anchor that the game looks for.
    void addLamp(NodeId parent, std::string anchor, Vec3 position, Colour32 colour, float intensity);

    Package& package() { return package_; }

private:
    Package package_;
};

/// The opening view's camera, which looks along its +Z.
Matrix4 cameraFrame(const View& view);
inline constexpr float kVerticalFieldOfView = 0.85f;

/// Where the sun shines to, until the day cycle moves it.
inline const Vec3 kSunDirection = normalizeVec3({0.45f, -0.75f, 0.5f});

Package buildLevelPackage(const Level& level);

} // namespace ferrovane::packer
