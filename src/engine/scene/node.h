#pragma once

#include "host/scene.h"

#include <vector>

namespace ferrovane::engine {

class Placement;
class Registry;

class Node final : public SceneNode {
public:
    explicit Node(Registry& registry) : registry_(registry) {}

    Node* parent() const override { return parent_; }
    void setParent(SceneNode* parent) override;
    int childCount() const override { return static_cast<int>(children_.size()); }
    int childIndex(std::string_view name) const override;
    Node* child(int index) const override;
    void addChild(SceneNode& child) override { child.setParent(this); }
    void removeChildren() override;
    const std::string& name() const override { return name_; }
    void setName(std::string_view name) override { name_ = name; }
    ObjectHandle attachedObject() const override { return objectHandle_; }
    void attach(ObjectHandle object) override;
    const Matrix4& worldMatrix() const override;

    const std::vector<Node*>& children() const { return children_; }
    /// What the node carries, whatever its class.
    RegistryObject* object() const { return object_; }

    /// What the node carries, if it is of that class.
    template <typename T>
    T* carried() const
    {
        return objectHandle_.classId() == T::kClassId ? static_cast<T*>(object_) : nullptr;
    }

    /// Whether this node's own mask hides it and its subtree.
    bool isMasked() const
    {
        const Mask* mask = carried<Mask>();
        return mask && mask->bits() == Mask::kHidden;
    }

    /// Whether neither this node nor any above it is masked.
    bool isShown() const;

    /// The first node of that name, from this one down.
    Node* find(std::string_view name);

    /// Calls `visit` with this node and all below it in tree order, but for masked subtrees.
    /// The tree must not change meanwhile.
    template <typename Visit>
    void forEachShown(Visit&& visit)
    {
        if (isMasked())
            return;
        visit(*this);
        for (Node* child : children_)
            child->forEachShown(visit);
    }

private:
    friend class Placement;
    friend class Registry;

    void carry(ObjectHandle handle, RegistryObject* object);
    void markMoved();

    Registry& registry_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    ObjectHandle objectHandle_;
    RegistryObject* object_ = nullptr;
    Placement* placement_ = nullptr;
    /// Whether world_ is out of date. If so, it is for the whole subtree.
    mutable bool moved_ = true;
    mutable Matrix4 world_;
    std::string name_;
};

/// An object that places the nodes which carry it: a transform or an animation.
class Placement {
public:
    /// Null when it leaves the node where its parent is.
    virtual const Matrix4* localMatrix() const = 0;

protected:
    ~Placement() = default;

    void markCarriersMoved()
    {
        for (Node* node : carriers_)
            node->markMoved();
    }

private:
    friend class Node;

    std::vector<Node*> carriers_;
};

} // namespace ferrovane::engine
