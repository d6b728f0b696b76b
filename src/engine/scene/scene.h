#pragma once

#include "engine/scene/names.h"
#include "engine/scene/node.h"
#include "engine/scene/registry.h"
#include "engine/scene/view.h"
#include "host/engine.h"

#include <array>

namespace ferrovane::engine {

struct Layer {
    ObjectHandle root;
    ObjectHandle camera;
    bool shown = false;
};

/// The objects, the three trees that they hang in and the layers that show them.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Registry& registry() { return registry_; }
    Names& names() { return names_; }

    // These three last as long as the scene.
    Node& worldRoot() const { return *roots_[0]; }
    Node& uiRoot() const { return *roots_[1]; }
    Node& overlayRoot() const { return *roots_[2]; }

    Layer& layer(DisplayLayer id) { return layers_.at(static_cast<std::size_t>(id) - 1); }
    void activateLayers() { layersActive_ = true; }
    /// The root of what is to be drawn in that layer; null when nothing is.
    Node* shownRoot(DisplayLayer id);
    /// Nothing when the layer has no camera.
    std::optional<View> view(DisplayLayer id, float aspect);

    Node* findNode(std::string_view name, ObjectHandle root = kNullHandle);
    /// The three roots are never deleted.
    void deleteNode(ObjectHandle node);
    void releaseWorld();
    void releaseUi();
    /// Builds the search trees now, rather than in the middle of play.
    void prepareQueries();

    /// Updates the world's emitters and affectors, and has those in view build their geometry.
    void runInstances(float aspect);

private:
    bool isRoot(ObjectHandle handle) const;
    void listInstances(const Node& node);

    /// Calls `visit` with each listed node and its instance, if both are still there.
    template <typename Visit>
    void forEachInstance(Visit visit);

    Names names_;
    Registry registry_;
    std::array<Node*, 3> roots_{};
    std::array<Layer, 3> layers_;
    bool layersActive_ = false;
    std::vector<ObjectHandle> instanceNodes_;
};

} // namespace ferrovane::engine
