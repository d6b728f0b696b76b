#pragma once

#include "host/mesh.h"
#include "host/scene.h"

#include <optional>

namespace ferrovane {

/// A vehicle in the train package. Every wagon of its kind shares its meshes and anchors.
class WagonModel {
public:
    static std::optional<WagonModel> find(std::string_view wagonName);

    const Mesh& body() const { return *body_; }
    /// The node that holds the body, the anchors and the animated parts.
    const SceneNode& group() const { return *group_; }
    /// Null when the model has no such anchor.
    const Transform* anchor(std::string_view name) const;
    /// A new node below the parent, at the anchor's place; null when the model has no such anchor.
    SceneNode* createAnchorNode(std::string_view anchorName, std::string_view nodeName, SceneNode& parent,
                                ObjectLayer layer) const;

private:
    WagonModel(const Mesh& body, const SceneNode& group) : body_(&body), group_(&group) {}

    const Mesh* body_;
    const SceneNode* group_;
};

} // namespace ferrovane
