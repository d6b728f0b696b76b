#pragma once

#include "host/scene.h"

#include <vector>

namespace ferrovane {

/// A wagon's own copies of its model's wheels and rods, which turn with the distance driven.
class WagonAnimator {
public:
    /// Copies the subtrees of the group whose names begin with "anim".
    void init(const SceneNode& group, SceneNode& parent);
    /// In centimetres; backward counts as negative.
    void update(float driven) const;

private:
    void cloneAnimatedNode(const SceneNode& source, SceneNode& parent);
    const RegistryObject* cloneObject(const SceneNode& source);

    std::vector<Animation*> animations_;
};

} // namespace ferrovane
