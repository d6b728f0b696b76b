/*
 * Gives a wagon its own moving parts and poses them by distance instead of by a clock. init
 * selects the subtrees, the cloning walks down them and collects every animation it copies, and
 * update sets the time of those collected.
 */
#include "game/railway/trains/wagon_animator.h"

#include "game/core/handles.h"
#include "game/railway/scene_parts.h"

namespace ferrovane {
namespace {

/// A second of a model's animation stands for 2.5 m of track.
constexpr float kSecondsPerCm = 0.004f;

} // namespace

void WagonAnimator::init(const SceneNode& group, SceneNode& parent)
{
    for (const SceneNode* child : childrenOf(group))
        if (child->name().starts_with("anim"))
            cloneAnimatedNode(*child, parent);
}

void WagonAnimator::update(float driven) const
{
    // The time is set from the total, not added up, so no error builds up: 500 cm gives 2 s, and
    // driving back to 250 cm gives 1 s again.
    for (Animation* animation : animations_)
        animation->setTime(driven * kSecondsPerCm);
}

void WagonAnimator::cloneAnimatedNode(const SceneNode& source, SceneNode& parent)
{
    auto& node = createObject<SceneNode>(ObjectLayer::Level);
    node.setParent(&parent);
    node.setName(source.name());
    // A node with nothing to attach is still created, because its children hang below it.
    if (const RegistryObject* object = cloneObject(source))
        node.attach(handleOf(object));
    for (const SceneNode* child : childrenOf(source))
        cloneAnimatedNode(*child, node);
}

// What moves is copied; a mesh is shared.
const RegistryObject* WagonAnimator::cloneObject(const SceneNode& source)
{
    if (const Transform* original = transformOfNode(&source)) {
        auto& copy = createObject<Transform>(ObjectLayer::Level);
        copy.setMatrix(original->matrix());
        return &copy;
    }
    if (const auto* original = objectOfNode<Animation>(&source)) {
        auto& copy = createObject<Animation>(ObjectLayer::Level);
        copy.copyFrom(*original);
        // Distance soon passes the end of one cycle, so the time must wrap.
        copy.setLoop(Animation::kLoopForever);
        copy.setMode(AnimationMode::DrivenByOwner);
        animations_.push_back(&copy);
        return &copy;
    }
    return meshOfNode(&source);
}

} // namespace ferrovane
