#pragma once

#include "packer/layout/level_scene.h"

// The parts of a level's scene. Each adds its own nodes, with the names that the game looks for.
namespace ferrovane::packer {

/// The camera and its limit, the sun, the sky, and the country round the board.
void addSurroundings(LevelScene& scene, const Level& level);
/// The ground with its rivers and fields, and the baseboard's sides.
void addBaseboard(LevelScene& scene, const Level& level);
/// The segments with their curves; ballast, rails and wires; what is clicked to throw points.
void addTrack(LevelScene& scene, const Layout& layout);
/// Tunnel mouths, bridges and buffer stops.
void addStructures(LevelScene& scene, const Level& level);
void addSignals(LevelScene& scene, const Layout& layout);
/// The corners of the arrow at a signal's foot, in metres: it points the way of the trains that it holds.
std::array<Vec3, 3> signalArrow(const Signal& signal);
/// Platforms and loudspeakers.
void addStations(LevelScene& scene, const Level& level);
/// Roads, with a level crossing wherever one meets open track.
void addRoads(LevelScene& scene, const Layout& layout);
/// A road's surface along the frames, with its top at that height above them.
void paveRoad(MeshBuilder& mesh, const std::vector<Matrix4>& frames, float height);
inline constexpr float kRoadTop = 0.18f;
/// Buildings, and the smoke of their chimneys.
void addBuildings(LevelScene& scene, const Layout& layout);
void addWoods(LevelScene& scene, const Level& level);
/// A tree standing at the origin, about 7 m high.
void buildTree(MeshBuilder& mesh, bool fir, Colour32 leaves);

void addCloud(LevelScene& scene, const Cloud& cloud);
/// Smoke that rises from the point, as ptcl/PARAMETERS.cfg describes it.
void addSmoke(LevelScene& scene, Vec3 position, const std::string& parameters);

} // namespace ferrovane::packer
