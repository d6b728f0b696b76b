/*
 * Fills a registry with the engine's own classes, creates the three lasting roots, and finds,
 * releases and runs what hangs below them. Other nodes are kept as handles and looked up at each
 * use, so one that has gone yields null. The roots are kept as plain pointers, which works because
 * deleteNode and both releases here spare them. In a frame, runInstances lists the nodes that
 * carry an instance, updates them, and then draws those in view.
 */
#include "engine/scene/scene.h"

#include "engine/scene/animation.h"
#include "engine/scene/mesh.h"
#include "engine/scene/objects.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

template <typename T, typename... Arguments>
void define(Registry& registry, Arguments&... arguments)
{
    // The arguments are captured by reference, so they must outlive the factory. Those given here
    // are members of the scene, as is the registry that keeps the factories.
    registry.define(T::kClassId, [&arguments...] { return std::make_shared<T>(arguments...); });
}

NodeInstance* instanceOf(const Node& node)
{
    // The cast below is unchecked, so the family of the class id has to vouch for it first.
    const bool isInstance = familyOf(node.attachedObject().classId()) == ClassFamily::NodeInstance;
    return isInstance ? static_cast<NodeInstance*>(node.object()) : nullptr;
}

} // namespace

Scene::Scene()
{
    // The classes are defined before any object is created, because the roots below are themselves
    // made through the registry.
    define<Node>(registry_, registry_);
    define<MaterialObject>(registry_, registry_, names_);
    define<TransformObject>(registry_);
    define<MeshObject>(registry_);
    define<MaskObject>(registry_);
    define<LightObject>(registry_);
    define<AnimationObject>(registry_);
    define<CameraObject>(registry_);
    define<Geometry>(registry_);

    // The world's root comes first: the module knows it by its serial.
    for (Node*& root : roots_)
        root = registry_.create<Node>(ObjectLayer::Common);
}

Scene::~Scene()
{
    // Both releases spare the roots, which go with the registry itself.
    releaseUi();
    releaseWorld();
}

Node* Scene::shownRoot(DisplayLayer id)
{
    return layersActive_ && layer(id).shown ? registry_.find<Node>(layer(id).root) : nullptr;
}

std::optional<View> Scene::view(DisplayLayer id, float aspect)
{
    // The layer's camera handle names the node that carries the camera, not the camera object,
    // since the node supplies the world matrix.
    const Node* node = registry_.find<Node>(layer(id).camera);
    const CameraObject* camera = node ? node->carried<CameraObject>() : nullptr;
    if (!camera)
        return std::nullopt;
    return View(node->worldMatrix(), camera->fieldOfView, aspect);
}

Node* Scene::findNode(std::string_view name, ObjectHandle root)
{
    // A given root limits the search to its subtree, and a stale one finds nothing rather than
    // falling back to all three trees.
    if (!root.isNull()) {
        Node* top = registry_.find<Node>(root);
        return top ? top->find(name) : nullptr;
    }
    for (Node* top : roots_)
        if (Node* found = top->find(name))
            return found;
    return nullptr;
}

void Scene::deleteNode(ObjectHandle node)
{
    if (!isRoot(node))
        registry_.deleteNode(node);
}

void Scene::releaseWorld()
{
    // The roots are in the Common layer, so the layer test alone would destroy them too.
    registry_.destroyAll(
        [this](ObjectHandle handle) { return handle.layer() != ObjectLayer::Ui && !isRoot(handle); });
}

void Scene::releaseUi()
{
    registry_.destroyAll([](ObjectHandle handle) { return handle.layer() == ObjectLayer::Ui; });
}

void Scene::prepareQueries()
{
    worldRoot().forEachShown([](const Node& node) {
        const MeshObject* mesh = node.carried<MeshObject>();
        if (!mesh || !(mesh->flags.picked || mesh->flags.collides))
            return;
        for (const auto& subset : mesh->subsets())
            if (const Geometry* geometry = subset->geometry())
                geometry->tree();
    });
}

template <typename Visit>
void Scene::forEachInstance(Visit visit)
{
    // Each handle is looked up anew, because an earlier visit may have deleted the node or changed
    // what it carries.
    for (const ObjectHandle handle : instanceNodes_)
        if (const Node* node = registry_.find<Node>(handle))
            if (NodeInstance* instance = instanceOf(*node))
                visit(*node, *instance);
}

void Scene::runInstances(float aspect)
{
    // They change the tree as they go, so they are listed first.
    instanceNodes_.clear();
    listInstances(worldRoot());
    forEachInstance(
        [](const Node& node, NodeInstance& instance) { instance.update(Matrix4(node.worldMatrix())); });

    // The camera is read after the updates, so a move made by one of them already counts in this
    // frame.
    const std::optional<View> seen = view(DisplayLayer::World, aspect);
    if (!seen || !shownRoot(DisplayLayer::World))
        return;
    forEachInstance([&seen](const Node& node, NodeInstance& instance) {
        BoundingBox box;
        // An instance that reports no bounds cannot be tested against the view, so it is drawn
        // whenever its node is shown.
        if (node.isShown() && (!instance.bounds(box) || seen->sees(box)))
            instance.draw(Matrix4(node.worldMatrix()), seen->camera());
    });
}

void Scene::listInstances(const Node& node)
{
    if (instanceOf(node))
        instanceNodes_.push_back(registry_.lookupHandle(&node));
    for (const Node* child : node.children())
        listInstances(*child);
}

bool Scene::isRoot(ObjectHandle handle) const
{
    // A stale handle, or one of another class, resolves to null and so matches none of the filled
    // roots.
    return std::ranges::count(roots_, registry_.find<Node>(handle)) > 0;
}

} // namespace ferrovane::engine
