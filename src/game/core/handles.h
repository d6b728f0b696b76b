#pragma once

#include "game/core/module.h"
#include "host/mesh.h"
#include "host/scene.h"

#include <stdexcept>
#include <vector>

namespace ferrovane {

/// The handle's object, whatever its class; null when it is gone.
inline RegistryObject* resolveHandle(ObjectHandle handle)
{
    return handle.object ? handle.object : hostObjects().resolve(handle.key(), nullptr);
}

/// The handle's object; null when it is not exactly of class T::kClassId, or gone.
template <typename T>
T* fromHandle(ObjectHandle handle)
{
    return handle.classId() == T::kClassId ? static_cast<T*>(resolveHandle(handle)) : nullptr;
}

/// The same for the object that a node carries; null also without a node.
template <typename T>
T* objectOfNode(const SceneNode* node)
{
    return node ? fromHandle<T>(node->attachedObject()) : nullptr;
}

inline constexpr auto nodeFromHandle = fromHandle<SceneNode>;
inline constexpr auto transformFromHandle = fromHandle<Transform>;
inline constexpr auto meshFromHandle = fromHandle<Mesh>;
inline constexpr auto lightFromHandle = fromHandle<Light>;
inline constexpr auto animationFromHandle = fromHandle<Animation>;
inline constexpr auto transformOfNode = objectOfNode<Transform>;
inline constexpr auto meshOfNode = objectOfNode<Mesh>;
inline constexpr auto lightOfNode = objectOfNode<Light>;

inline ObjectHandle handleOf(const RegistryObject* object)
{
    return hostObjects().lookupHandle(object);
}

inline ObjectLayer layerOf(const RegistryObject& object)
{
    return handleOf(&object).layer();
}

/// The engine refused a new object: its table of that class, in that layer, has no room left.
class TableFull : public std::runtime_error {
public:
    TableFull(ClassId id, ObjectLayer layer);
};

/// A new object, which the engine owns. Throws TableFull when the engine refuses it.
template <typename T>
T& createObject(ObjectLayer layer)
{
    T* object = fromHandle<T>(hostObjects().create(T::kClassId, layer));
    if (!object)
        throw TableFull(T::kClassId, layer);
    return *object;
}

/// Releases an object that is no node. Null is passed over.
inline void destroyObject(const RegistryObject* object)
{
    hostObjects().destroy(handleOf(object));
}

/// Every object of the class, in the order of creation.
template <typename T>
std::vector<T*> allObjects()
{
    std::vector<T*> found;
    ObjectIterator* iterator = hostObjects().iterate();
    for (ObjectHandle handle = iterator->first(T::kClassId); !handle.isNull(); handle = iterator->next())
        found.push_back(static_cast<T*>(iterator->current()));
    iterator->release();
    return found;
}

} // namespace ferrovane
