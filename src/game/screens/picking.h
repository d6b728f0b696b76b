#pragma once

#include "base/vector.h"
#include "host/queries.h"

#include <optional>
#include <span>

namespace ferrovane {

class SceneNode;
class Semaphore;
class Switch;
class Train;

/// What the player is pointing at in the world. Whatever it is not is null.
struct Picked {
    /// False when there was nothing to pick in, as in a scene without a camera.
    bool hasView = false;
    /// Nothing over the sky.
    std::optional<Vec4> point;
    Train* train = nullptr;
    /// Never a flat crossing, which cannot be thrown.
    Switch* points = nullptr;
    Semaphore* semaphore = nullptr;
};

/// In UI units.
Vec2 mousePosition();

Picked pickUnderMouse();

/// The signal that a mesh is part of: every mesh of a signal lies two levels below its "tr:sem" or "tr:smf"
/// node. Null for anything else.
const SceneNode* signalOfMesh(const SceneNode& mesh);

/// Which of the hits under the pointer, the nearest first, takes a click. An arm signal's unseen reach stands
/// where its arm stands in the other state too, and may lie in front of another signal: where the first thing
/// behind it, past more of its own signal's unseen area, is part of another signal, the player means that
/// one. Other unseen click areas stand for what is drawn there, such as a post, and keep their clicks.
const PickHit& clickedHit(std::span<const PickHit> hits);

} // namespace ferrovane
