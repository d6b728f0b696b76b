#pragma once

#include <cstdint>

namespace ferrovane {

/// The class numbers by which objects are created and told apart.
enum class ClassId : std::uint16_t {
    None = 0x100,

    // The engine's own
    Material = 0x120,
    Transform = 0x200,
    Mesh = 0x220,
    SceneNode = 0x320,
    Mask = 0x400,
    SoundSource = 0x420,
    Light = 0x600,
    Animation = 0x900,
    Camera = 0x920,
    GeometryBuffer = 0xa20,

    // The module's game objects
    Wagon = 0x140,
    Train = 0x240,
    RailSegment = 0x260,
    Junction = 0x360,
    Switch = 0x460,
    Semaphore = 0x560,
    Target = 0x660,
    Crossing = 0x760,

    // The module's UI objects
    UiElement = 0x180,
    UiLabel = 0x280,
    UiButton = 0x380,
    UiScrollbar = 0x480,
    UiImage = 0x580,
    UiCheckbox = 0x680,
    UiProgressBar = 0x780,
    UiEditBox = 0x880,

    // The module's node instances
    SmokeEmitter = 0x1c0,
    GravityDragAffector = 0x1e0,
    WeatherEmitter = 0x2c0,
    ResizeAffector = 0x2e0,
    CloudEmitter = 0x3c0,
    RotationAffector = 0x3e0,
    WindAffector = 0x4e0,
};

/// A factory compares all of the low 16 bits of its argument: 0x461 names no class.
constexpr ClassId toClassId(int classNumber)
{
    return static_cast<ClassId>(static_cast<std::uint16_t>(classNumber));
}

/// Who makes the objects of a class: the engine, or one of the module's three factories.
enum class ClassFamily { Engine, GameObject, UiObject, NodeInstance };

constexpr ClassFamily familyOf(ClassId id)
{
    return static_cast<ClassFamily>(static_cast<unsigned>(id) >> 6 & 3);
}

/// The layer that an object is created in says how long it lasts, not where it is drawn.
enum class ObjectLayer {
    Common = 0, ///< until the next HostEngine::beginLoading
    Ui = 1,     ///< until HostEngine::releaseUi
    Level = 2,  ///< until the next HostEngine::beginLoading
};

/// The root of everything that a handle can name. The engine owns all of it.
class RegistryObject {
public:
    RegistryObject() = default;
    RegistryObject(const RegistryObject&) = delete;
    RegistryObject& operator=(const RegistryObject&) = delete;
    virtual ~RegistryObject() = default;
};

/// Names an object, and may outlive it. A new one is the null handle.
struct ObjectHandle {
    static constexpr std::uint16_t kClassBits = 0xffe0;
    static constexpr int kLayerShift = 3;

    /// The class number, the layer in bits 3 and 4, and the host's flags in bits 0 to 2.
    std::uint16_t classWord = static_cast<std::uint16_t>(ClassId::None);
    std::uint16_t serial = 0;
    /// When null, ObjectRegistry::resolve finds the object.
    RegistryObject* object = nullptr;

    constexpr ClassId classId() const { return static_cast<ClassId>(classWord & kClassBits); }
    constexpr ObjectLayer layer() const { return static_cast<ObjectLayer>(classWord >> kLayerShift & 3); }
    constexpr std::uint32_t key() const { return classWord | std::uint32_t{serial} << 16; }
    constexpr bool isNull() const { return *this == ObjectHandle{}; }

    /// Whether both name the same object. The flags and the pointer do not count.
    friend constexpr bool operator==(const ObjectHandle& a, const ObjectHandle& b)
    {
        return a.classWord >> kLayerShift == b.classWord >> kLayerShift && a.serial == b.serial;
    }
};

inline constexpr ObjectHandle kNullHandle{};
inline constexpr ObjectHandle kWorldRootHandle{static_cast<std::uint16_t>(ClassId::SceneNode), 1};

/// A walk over the objects of one class, in the order of their creation.
class ObjectIterator {
public:
    /// Ends the walk and frees the iterator.
    virtual void release() = 0;
    /// Begins the walk; the null handle when the class has no objects.
    virtual ObjectHandle first(ClassId id) = 0;
    /// The object that the last answer named.
    virtual RegistryObject* current() const = 0;
    /// The null handle ends the walk.
    virtual ObjectHandle next() = 0;

protected:
    ~ObjectIterator() = default;
};

class SceneNode;

class ObjectRegistry {
public:
    /// Gets a node and the caller's context. Its answer has no meaning.
    using NodeCallback = int (*)(SceneNode& node, void* context);

    /// A new engine object, or a module object from the module's factories. Null for an unknown class.
    virtual ObjectHandle create(ClassId id, ObjectLayer layer) = 0;
    /// Releases an object that is no node. Safe for a stale handle and for an object that is still in use.
    virtual void destroy(ObjectHandle handle) = 0;
    /// The null handle for null and for an object that is gone.
    virtual ObjectHandle lookupHandle(const RegistryObject* object) const = 0;
    /// The cached object when there is one, else the one with that ObjectHandle::key; null when it is gone.
    virtual RegistryObject* resolve(std::uint32_t key, RegistryObject* cached) const = 0;
    /// The caller releases the iterator.
    virtual ObjectIterator* iterate() = 0;
    /// Calls back with every node that carries an object of the class. The callback may create objects.
    virtual void forEach(ClassId id, NodeCallback callback, void* context) = 0;
    /// The node that the object was first attached to, or the null handle.
    virtual ObjectHandle ownerNode(ObjectHandle object) const = 0;

protected:
    ~ObjectRegistry() = default;
};

} // namespace ferrovane
