/*
 * Turns the bytes of a glTF package into nodes and objects in the scene's registry. A depth-first
 * walk makes the nodes and what they carry, then the streams of module objects are read into
 * descriptors, then the top nodes join the world root, and last the descriptors are applied. The
 * order matters, since a stream can name a node that the walk reaches after the object that reads
 * it. Faults travel as exceptions up to addPackage, which destroys what was created since it began
 * and answers the message as text.
 */
#include "engine/scene/package.h"

#include "engine/scene/animation.h"
#include "engine/scene/objects.h"
#include "engine/scene/package_meshes.h"
#include "engine/scene/scene.h"
#include "engine/scene/value_stream.h"

#include <fmt/core.h>

#include <bit>
#include <climits>

namespace ferrovane::engine {
namespace {

constexpr int kDeepestNesting = 100;

using Descriptor = std::unique_ptr<NodeDescriptor, std::function<void(NodeDescriptor*)>>;

// The deleter gives the descriptor back through the destroy call that matches the create call, so
// the module must outlive the result. A null answer from the module stays null, which
// makeModuleObject tests for.
Descriptor makeDescriptor(GameInterface& module, ClassId id)
{
    const int number = static_cast<int>(id);
    if (familyOf(id) == ClassFamily::GameObject)
        return {module.createGameDescriptor(number, 0),
                [&module](auto* d) { module.destroyGameDescriptor(d); }};
    return {module.createNodeDescriptor(number, 0), [&module](auto* d) { module.destroyNodeDescriptor(d); }};
}

// A matrix wins over translation and rotation if a node has both. With none of them the default
// pose supplies the matrix.
Matrix4 matrixOf(const Json& node)
{
    if (node.contains("matrix"))
        return std::bit_cast<Matrix4>(numbers<16>(node["matrix"])); // glTF's columns are our rows
    Pose pose;
    if (node.contains("translation"))
        pose.translation = std::bit_cast<Vec3>(numbers<3>(node["translation"]));
    if (node.contains("rotation"))
        pose.rotation = std::bit_cast<Vec4>(numbers<4>(node["rotation"]));
    return pose.matrix();
}

// Compares the lengths of the three axes with 1: an axis of 1.005 passes, one of 1.02 does not.
bool isUnscaled(const Matrix4& m)
{
    constexpr float kTolerance = 0.01f;
    return std::ranges::all_of(std::array{m.xAxis(), m.yAxis(), m.zAxis()},
                               [](Vec3 axis) { return std::abs(length(axis) - 1) < kTolerance; });
}

class Loader {
public:
    Loader(Scene& scene, std::string_view bytes)
        : scene_(scene), registry_(scene.registry()), glb_(bytes), meshes_(glb_, registry_),
          sources_(listIn(glb_.json(), "nodes")), nodes_(sources_.size())
    {
    }

    /// Nothing reaches the world, and no descriptor is applied, until all of the package has been read.
    void load()
    {
        // A package that names no default scene uses the first in its list.
        const Json& scene =
            glb_.entry("scenes", glb_.json().contains("scene") ? glb_.json()["scene"] : Json(0));
        require(listIn(scene, "nodes").size() == 1, "its scene has not exactly one root node");

        // The scene's root node is not made itself. Its children become the tops, which later hang
        // straight below the world root.
        std::vector<Node*> tops;
        for (const Json& index : listIn(glb_.entry("nodes", scene["nodes"][0]), "children"))
            tops.push_back(&makeSubtree(index, 0));
        // This fills the descriptors without applying them, so a fault in the last stream is found
        // before the first object is changed.
        for (Pending& pending : pending_)
            inNode(*pending.node, [&] { readDescriptor(pending); });

        for (Node* top : tops)
            top->setParent(&scene_.worldRoot());
        // Descriptors are applied in the order in which the walk met their nodes, a parent's
        // before its children's, and finish follows directly on applyTo for the same object.
        for (const Pending& pending : pending_) {
            pending.descriptor->applyTo(static_cast<ModuleObject&>(*pending.node->object()));
            pending.descriptor->finish();
        }
    }

private:
    /// A module object that waits for its stream, whose handles may name nodes further on.
    struct Pending {
        Node* node;
        // Points into the parsed JSON instead of holding a copy, so it is good for as long as the
        // Loader's glb_.
        const Json* stream;
        Descriptor descriptor;
    };

    /// Runs a step, and names the node in any fault that it throws.
    template <typename Step>
    static void inNode(const Node& node, Step step)
    {
        try {
            step();
        } catch (const std::exception& fault) {
            throw std::runtime_error(fmt::format("node '{}': {}", node.name(), fault.what()));
        }
    }

    // Makes the node at a glTF index with its object, then does the same for its children. A top
    // has depth 0, so a chain may be 100 nodes long, at depths 0 to 99.
    Node& makeSubtree(const Json& index, int depth)
    {
        const std::size_t place = indexBelow(index, sources_.size());
        require(!nodes_[place], "a node has two parents");
        require(depth < kDeepestNesting, "its nodes are nested too deeply");

        const Json& source = sources_[place];
        Node& node = createForPackage<Node>(registry_);
        // Filled before the children are visited, so that the two-parents test also ends a cycle:
        // if node 4 has the child 7 and 7 lists 4 again, the second visit to 4 finds its slot
        // taken.
        nodes_[place] = &node;
        node.setName(source.value("name", ""));
        // The children are made outside inNode, so a fault in making an object carries the name of
        // its own node and not those of its ancestors as well.
        inNode(node, [&] { node.attach(makeObject(source, node)); });
        for (const Json& child : listIn(source, "children"))
            node.addChild(makeSubtree(child, depth + 1));
        return node;
    }

    ObjectHandle makeObject(const Json& source, Node& node)
    {
        const Json& extras = objectIn(source, "extras");
        const bool isPlaced =
            source.contains("matrix") || source.contains("translation") || source.contains("rotation");
        // Matrix, translation and rotation together count as one placement. A translation and a
        // rotation make 1 and pass, while a translation and a mesh make 2 and are refused.
        int objectCount = isPlaced + source.contains("mesh") + source.contains("camera");
        for (const char* key : {"curve", "motion", "light", "sound", "object"})
            objectCount += extras.contains(key);
        require(objectCount <= 1, "it carries more than one object");

        if (source.contains("mesh"))
            return handleOf(meshes_.mesh(source["mesh"]));
        if (source.contains("camera"))
            return handleOf(makeCamera(glb_.entry("cameras", source["camera"])));
        if (extras.contains("curve"))
            return handleOf(makeCurve(extras["curve"]));
        if (extras.contains("motion"))
            return handleOf(makeMotion(extras["motion"]));
        if (extras.contains("light"))
            return handleOf(makeLight(objectIn(extras, "light")));
        if (extras.contains("sound"))
            return handleOf(createForPackage<SoundSource>(registry_));
        if (extras.contains("object"))
            return makeModuleObject(extras["object"], node);
        // A node with none of these keys ends here too, and carries a transform of the default
        // pose.
        return handleOf(makeTransform(source));
    }

    Transform& makeTransform(const Json& source)
    {
        const Matrix4 matrix = matrixOf(source);
        // The scale key is refused even if its values are 1. The axis lengths catch a scale that
        // is hidden in a matrix.
        require(!source.contains("scale") && isUnscaled(matrix), "it is scaled");
        auto& transform = createForPackage<Transform>(registry_);
        transform.setMatrix(matrix);
        return transform;
    }

    Camera& makeCamera(const Json& source)
    {
        auto& camera = createForPackage<CameraObject>(registry_);
        camera.fieldOfView = number(source.at("perspective").at("yfov"));
        // Both bounds are exclusive and in radians. A NaN fails the comparisons and is refused
        // too.
        require(camera.fieldOfView > 0.01f && camera.fieldOfView < 3, "its field of view cannot work");
        return camera;
    }

    Animation& makeCurve(const Json& source)
    {
        const Json& list = listIn(source, "points");
        // The points are one flat list with three numbers to a point: 6 numbers make the two
        // points that a curve needs at least, and 7 are refused.
        require(list.size() >= 6 && list.size() % 3 == 0, "its curve has not two whole points or more");
        std::vector<Vec3> points;
        for (std::size_t i = 0; i < list.size(); i += 3)
            points.push_back({number(list[i]), number(list[i + 1]), number(list[i + 2])});

        auto& animation = createForPackage<AnimationObject>(registry_);
        animation.setCurve(points);
        return animation;
    }

    Animation& makeMotion(const Json& source)
    {
        Motion motion{number(source.at("period")), {}};
        // The seven numbers are laid over a Pose bit by bit, so their order in the package has to
        // be that of Pose's fields.
        for (const Json& key : listIn(source, "keys"))
            motion.keys.push_back(std::bit_cast<Pose>(numbers<7>(key)));
        require(motion.period > 0 && !motion.keys.empty(), "its motion has no period or no keys");

        auto& animation = createForPackage<AnimationObject>(registry_);
        animation.setMotion(std::move(motion));
        return animation;
    }

    Light& makeLight(const Json& source)
    {
        auto& light = createForPackage<Light>(registry_);
        if (source.contains("colour")) {
            // Packages count colours up to 255 and fromFloats up to 1, so 255, 51, 0 becomes 1,
            // 0.2, 0.
            const auto [red, green, blue] = numbers<3>(source["colour"]);
            light.setColour(Colour32::fromFloats(red / 255, green / 255, blue / 255, 1));
        }
        if (source.contains("intensity"))
            light.setIntensity(number(source["intensity"]));
        light.setOn(source.value("on", true));
        return light;
    }

    ObjectHandle makeModuleObject(const Json& source, Node& node)
    {
        const ClassId id = toClassId(static_cast<int>(wholeNumber(source.at("class"), 0, UINT16_MAX)));
        const bool mayBePackaged =
            familyOf(id) == ClassFamily::GameObject || familyOf(id) == ClassFamily::NodeInstance;
        // A class of another family, or a registry without a module, leaves this null, and the
        // load fails before an object is created for the node.
        Descriptor descriptor =
            mayBePackaged && registry_.module() ? makeDescriptor(*registry_.module(), id) : nullptr;
        require(descriptor != nullptr, "the game has no descriptor for its class");

        const ObjectHandle handle = registry_.create(id, ObjectLayer::Level);
        require(!handle.isNull(), "the game cannot make an object of its class");
        pending_.push_back({&node, &listIn(source, "stream"), std::move(descriptor)});
        return handle;
    }

    // Writes the JSON values in list order into one ValueStream, from which the descriptor reads
    // them back. Values left over mean that the package and the class disagree about the layout.
    void readDescriptor(Pending& pending) const
    {
        ValueStream stream;
        for (const Json& value : *pending.stream) {
            require(value.is_object() && value.size() == 1, "a value of its stream has not exactly one key");
            write(stream, value.begin().key(), value.front());
        }
        pending.descriptor->read(stream);
        require(stream.wasReadExactly(), "its stream is not what its class reads");
    }

    // The key of a value picks its binary form. The ranges given to wholeNumber are those of the
    // target types, so 70000 may be a uint but not a u16. A "node" writes the handle of the node
    // itself, an "object" the handle of what that node carries.
    void write(ValueStream& stream, const std::string& type, const Json& value) const
    {
        if (type == "bool")
            stream.writeBool(value.get<bool>());
        else if (type == "int")
            stream.writeInt(static_cast<int>(wholeNumber(value, INT_MIN, INT_MAX)));
        else if (type == "uint")
            stream.writeUInt(static_cast<unsigned>(wholeNumber(value, 0, UINT_MAX)));
        else if (type == "u16")
            stream.writeU16(static_cast<std::uint16_t>(wholeNumber(value, 0, UINT16_MAX)));
        else if (type == "float")
            stream.writeFloat(number(value));
        else if (type == "vec4")
            stream.writeVec4(std::bit_cast<Vec4>(numbers<4>(value)));
        else if (type == "string")
            stream.writeString(value.get<std::string>());
        else if (type == "node")
            stream.writeHandle(handleOf(nodeAt(value)));
        else if (type == "object")
            stream.writeHandle(nodeAt(value).attachedObject());
        else
            throw std::runtime_error(fmt::format("its stream holds a value of the unknown type '{}'", type));
    }

    const Node& nodeAt(const Json& index) const
    {
        // The slot is null for a node that the walk did not reach, and for the scene's root, which
        // is not made.
        const Node* node = nodes_[indexBelow(index, nodes_.size())];
        require(node != nullptr, "its stream names a node outside the scene");
        return *node;
    }

    ObjectHandle handleOf(const RegistryObject& object) const { return registry_.lookupHandle(&object); }

    // Members are initialised in this order, whatever the constructor's list says. glb_ must come
    // before meshes_ and sources_, which refer to it, and sources_ before nodes_, which takes its
    // size.
    Scene& scene_;
    Registry& registry_;
    Glb glb_;
    PackageMeshes meshes_;
    const Json& sources_;
    std::vector<Node*> nodes_; ///< by glTF index
    std::vector<Pending> pending_;
};

} // namespace

std::optional<std::string> addPackage(Scene& scene, std::string_view bytes)
{
    Registry& registry = scene.registry();
    // Creation numbers rise with each object, so this mark divides the scene's earlier objects
    // from the package's: after a count of 40, the load's own begin at 41.
    const std::uint64_t before = registry.creationCount();
    try {
        Loader(scene, bytes).load();
        return std::nullopt;
    } catch (const std::exception& fault) {
        // Unwinding has already destroyed the Loader, so its descriptors are back with the module
        // before the objects go.
        registry.destroyAll([&](ObjectHandle handle) { return registry.creationNumber(handle) > before; });
        return fault.what();
    }
}

} // namespace ferrovane::engine
