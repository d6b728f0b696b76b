#pragma once

#include "host/queries.h"

#include <optional>
#include <vector>

namespace ferrovane::engine {

class Node;

// All three pass over masked subtrees, and meet a triangle from either side.

/// The nearest of the meshes that may be picked.
std::optional<PickHit> pickNearest(Node& root, const PickRay& ray);

/// The nearest of the meshes that may be picked and, when that one is not drawn, those behind it, nearest
/// first: an unseen click area may lie in front of what the player sees there.
std::vector<PickHit> pickAtPoint(Node& root, const PickRay& ray);

/// Every mesh on the ray, whatever its flags, the nearest first.
std::vector<PickHit> pickAll(Node& root, const PickRay& ray);

/// The triangles of colliding meshes that the visitor accepts.
std::vector<SceneQueryHit> queryTriangles(Node& root, SceneQueryVisitor& visitor);

// The answers, as the module takes them and later releases them.
PickResult handOver(std::vector<PickHit> hits);
SceneQueryResult* handOver(std::vector<SceneQueryHit> hits);

} // namespace ferrovane::engine
