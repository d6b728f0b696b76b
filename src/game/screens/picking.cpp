/*
 * Finds what the player points at in the world. pickUnderMouse picks along the mouse's ray,
 * clickedHit chooses which of the meshes met there counts, and three lookups then try that mesh as
 * part of a train, a switch and a semaphore. They depend on node names and on how many levels lie
 * between a mesh and its owner, so a change to either in the models shows up only as a null
 * result.
 */
#include "game/screens/picking.h"

#include "base/signal_parts.h"
#include "game/core/handles.h"
#include "game/core/level_roots.h"
#include "game/core/pick.h"
#include "game/railway/game_objects.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/switch.h"
#include "host/mesh.h"
#include "host/ui.h"

namespace ferrovane {
namespace {

/// "ms:" or "tr:".
constexpr std::size_t kKindPrefixSize = 3;

/// Null when there is no node, or none so far above it.
const SceneNode* grandparentOf(const SceneNode* node)
{
    return node && node->parent() ? node->parent()->parent() : nullptr;
}

Train* pickedTrain(const SceneNode& mesh)
{
    const SceneNode* wagon = mesh.parent();
    // The mesh's parent must stand for a Wagon before the node two levels above that is asked for
    // its Train.
    return objectOfNode<Wagon>(wagon) ? objectOfNode<Train>(grandparentOf(wagon)) : nullptr;
}

// "ms:vyh12_a" throws "vyh12_pth*a".
Switch* pickedSwitch(const SceneNode& mesh)
{
    if (!mesh.name().starts_with("ms:vyh"))
        return nullptr;
    std::string wildcard = mesh.name().substr(kKindPrefixSize);
    const std::size_t underscore = wildcard.find('_');
    wildcard.insert(underscore == std::string::npos ? 0 : underscore + 1, "pth*");
    Switch* points = RailNetwork::instance().findSwitch(wildcard);
    return points && !points->isCrossKind() ? points : nullptr;
}

Semaphore* pickedSemaphore(const SceneNode& mesh)
{
    const SceneNode* signal = signalOfMesh(mesh);
    if (!signal)
        return nullptr;
    // Drops the "tr:" and whatever follows a bar: "tr:sem4|x" is looked up as "sem4". Without a
    // bar, find gives npos and the whole rest is used.
    const std::string_view name = std::string_view(signal->name()).substr(kKindPrefixSize);
    return RailNetwork::instance().findSemaphore(name.substr(0, name.find('|')));
}

bool isDrawn(const PickHit& hit)
{
    const Mesh* mesh = meshOfNode(hit.node);
    return mesh && mesh->isDrawn();
}

/// The mesh that keeps the camera in would otherwise catch the ray.
Pick pickWithoutCameraLimit(Vec3 point)
{
    Mask* mask = LevelRoots::instance().noClickMask;
    if (mask)
        mask->setBits(Mask::kHidden);
    Pick pick(hostEngine().pick(DisplayLayer::World, point));
    if (mask)
        mask->setBits(Mask::kShown);
    return pick;
}

} // namespace

const SceneNode* signalOfMesh(const SceneNode& mesh)
{
    const SceneNode* signal = grandparentOf(&mesh);
    return signal && (signal->name().starts_with("tr:sem") || signal->name().starts_with("tr:smf")) ? signal
                                                                                                    : nullptr;
}

const PickHit& clickedHit(std::span<const PickHit> hits)
{
    // The hits must not be empty, and they must outlive the returned reference, which points into
    // them.
    const PickHit& front = hits.front();
    const SceneNode* reaching = front.node->name() == kArmReachMesh ? signalOfMesh(*front.node) : nullptr;
    if (!reaching)
        return front;
    for (const PickHit& hit : hits.subspan(1)) {
        const SceneNode* signal = signalOfMesh(*hit.node);
        if (signal == reaching && !isDrawn(hit))
            continue;
        // The first hit that is not skipped decides. After the reach of signal A, a mesh of signal
        // B takes the click, while a drawn mesh of A or a piece of ground keeps it on A.
        return signal && signal != reaching ? hit : front;
    }
    return front;
}

Vec2 mousePosition()
{
    const Vec3 position = hostEngine().pointer().mousePosition();
    return {position.x, position.y};
}

Picked pickUnderMouse()
{
    const PointerControl& pointer = hostEngine().pointer();
    const Vec2 mouse = mousePosition();
    // The pick takes shares of the UI's size: x 400 in a UI 1600 wide becomes 0.25.
    const Pick pick = pickWithoutCameraLimit({mouse.x / pointer.uiWidth(), mouse.y / pointer.uiHeight(), 1});
    if (pick.hits().empty())
        return {.hasView = pick.hasList()};

    const PickHit& hit = clickedHit(pick.hits());
    return {true, hit.point, pickedTrain(*hit.node), pickedSwitch(*hit.node), pickedSemaphore(*hit.node)};
}

} // namespace ferrovane
