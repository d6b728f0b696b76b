/*
 * Writes smoke and clouds into a level's scene as particle emitters. Each emitter gets a transform
 * at the package's root, a node below that, and a module object whose stream joins a common head,
 * the affectors and a part of its own. The stream is a bare sequence, so the order and the types
 * of its values are its format. addSmoke makes its affectors before its emitter, which refers to
 * them by node; addCloud lists none and places its puffs itself.
 */
#include "packer/layout/dice.h"
#include "packer/layout/scene_parts.h"

namespace ferrovane::packer {

namespace {

constexpr int kSmokeClass = 0x1c0;
constexpr int kResizeClass = 0x2e0;
constexpr int kCloudClass = 0x3c0;
constexpr int kRotationClass = 0x3e0;

using Stream = std::vector<StreamValue>;

/// How the descriptors of emitters and affectors begin.
Stream streamHead(NodeId node, NodeId transform)
{
    return {1u, 0u, false, 1u, 0u, node, transform};
}

NodeId addAffector(LevelScene& scene, int classId)
{
    // Loading an affector sets these two for every particle of the game.
    constexpr float kGravity = 981;
    constexpr float kAirDensity = 1.21f;
    const NodeId transform = scene.addTransform(Package::kRoot, "ENV_TRANSFORM");
    const NodeId node = scene.package().add(transform, "ENVIRONMENT");
    Stream stream = streamHead(node, transform);
    stream.insert(stream.end(), {kGravity, kAirDensity, 1u, 0u});
    scene.package().setContent(node, ModuleObject{classId, std::move(stream)});
    return node;
}

void addEmitter(LevelScene& scene, int classId, const Matrix4& placement,
                const std::vector<NodeId>& affectors, const Stream& ownPart)
{
    const NodeId transform = scene.addTransform(Package::kRoot, "PARTICLE_TRANSFORM", placement);
    const NodeId node = scene.package().add(transform, "PARTICLE");
    Stream stream = streamHead(node, transform);
    stream.emplace_back(scene.addTransform(node, "PTCL_MSH_INV_TRANSFORM"));
    // The count goes before the references and matches them even when there are none, as for a
    // cloud.
    stream.emplace_back(static_cast<std::uint32_t>(affectors.size()));
    for (const NodeId affector : affectors)
        stream.emplace_back(ObjectOf{affector});
    stream.emplace_back(0u); // gravity and wind reach it without being listed
    stream.insert(stream.end(), ownPart.begin(), ownPart.end());
    scene.package().setContent(node, ModuleObject{classId, std::move(stream)});
}

} // namespace

void addSmoke(LevelScene& scene, Vec3 position, const std::string& parameters)
{
    addEmitter(scene, kSmokeClass, frameAlong(kUp, position),
               {addAffector(scene, kResizeClass), addAffector(scene, kRotationClass)},
               {1u, 1u, true, parameters});
}

void addCloud(LevelScene& scene, const Cloud& cloud)
{
    // With fewer the game would not relight it as the sun moves.
    constexpr std::uint32_t kPuffs = 20;
    constexpr float kShadowFloor = 0.8f;
    Stream stream{1u, 0u, std::string("ptcl/cloud"), 0.9f, 0.7f, 0.4f, kShadowFloor, kPuffs};
    // Starts afresh for each cloud, so all clouds have the same arrangement of puffs, scaled by
    // their size.
    Dice dice;
    for (std::uint32_t i = 0; i < kPuffs; ++i) {
        const float across = dice.between(-1, 1);
        // 1 in the middle of the cloud and 0 at its tips. Puffs at the tips lie on the axis, and
        // the last number written for them is 0.2 of the cloud's size, against 0.36 in the middle.
        const float bulk = 1 - across * across;
        const Vec3 offset{across * 0.42f, bulk * dice.between(0, 0.12f), bulk * dice.between(-0.15f, 0.15f)};
        stream.emplace_back(asPoint((cloud.centre + offset * cloud.size) * kCentimetresPerMetre));
        stream.emplace_back((0.2f + 0.16f * bulk) * cloud.size * kCentimetresPerMetre);
    }
    addEmitter(scene, kCloudClass, makeTranslation(cloud.centre), {}, stream);
}

} // namespace ferrovane::packer
