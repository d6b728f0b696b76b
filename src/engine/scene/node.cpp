/*
 * Maintains the tree of scene nodes and works out world matrices on demand. A change of parent,
 * carried object or placement only marks the subtree as moved. worldMatrix later brings a node up
 * to date from its ancestors down.
 */
#include "engine/scene/node.h"

#include "engine/scene/animation.h"
#include "engine/scene/objects.h"
#include "engine/scene/registry.h"

#include <algorithm>

namespace ferrovane::engine {

void Node::setParent(SceneNode* parent)
{
    auto* newParent = static_cast<Node*>(parent);
    if (newParent == parent_)
        return;
    // A node cannot go below itself: the loop would make the recursive walks endless. Such a
    // request changes nothing.
    for (const Node* above = newParent; above; above = above->parent_)
        if (above == this)
            return;

    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    markMoved();
}

int Node::childIndex(std::string_view name) const
{
    const auto found = std::ranges::find(children_, name, &Node::name_);
    return found != children_.end() ? static_cast<int>(found - children_.begin()) : -1;
}

Node* Node::child(int index) const
{
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

void Node::removeChildren()
{
    for (Node* child : children_) {
        // The children are cut loose, not destroyed, and their world matrices no longer include
        // this node.
        child->parent_ = nullptr;
        child->markMoved();
    }
    children_.clear();
}

void Node::attach(ObjectHandle object)
{
    registry_.attach(*this, object);
}

const Matrix4& Node::worldMatrix() const
{
    if (moved_) {
        // Asking the parent first clears its mark before this one's, so no clean node is left
        // below a marked one.
        world_ = parent_ ? parent_->worldMatrix() : Matrix4{};
        if (const Matrix4* local = placement_ ? placement_->localMatrix() : nullptr)
            world_ = *local * world_;
        moved_ = false;
    }
    return world_;
}

bool Node::isShown() const
{
    return !isMasked() && (!parent_ || parent_->isShown());
}

Node* Node::find(std::string_view name)
{
    if (name_ == name)
        return this;
    for (Node* child : children_)
        if (Node* found = child->find(name))
            return found;
    return nullptr;
}

void Node::carry(ObjectHandle handle, RegistryObject* object)
{
    // Leaves the old placement first, or it would go on marking a node it no longer places.
    if (placement_)
        std::erase(placement_->carriers_, this);

    objectHandle_ = handle;
    object_ = object;
    // carried() reads the handle and the object, so both have to be set by now.
    placement_ = carried<TransformObject>();
    if (!placement_)
        placement_ = carried<AnimationObject>();

    if (placement_)
        placement_->carriers_.push_back(this);
    markMoved();
}

void Node::markMoved()
{
    // The subtree is already marked, so repeated changes cost no further walk.
    if (moved_)
        return;
    moved_ = true;
    for (Node* child : children_)
        child->markMoved();
}

} // namespace ferrovane::engine
