/*
 * Maps a class id to the functions that make its instance and its descriptor, through one constant
 * table. The create and destroy functions look the id up there and do nothing for one they do not
 * find, so a further class needs an entry in the table.
 */
#include "game/environment/particles/node_factory.h"

#include "game/environment/particles/affector_descriptors.h"
#include "game/environment/particles/emitter_descriptors.h"
#include "game/environment/particles/weather_emitter.h"

namespace ferrovane {
namespace {

struct NodeClass {
    ClassId id;
    NodeInstance* (*createInstance)();
    NodeDescriptor* (*createDescriptor)();
};

template <typename Base, typename T>
Base* make()
{
    // A class without a descriptor has void here: WeatherEmitter gets make<NodeDescriptor, void>,
    // which returns null. The function pointer itself is therefore set in every entry and can be
    // called unchecked.
    if constexpr (std::is_void_v<T>)
        return nullptr;
    else
        return new T;
}

template <typename Instance, typename Descriptor = void>
constexpr NodeClass kNodeClass{Instance::kClassId, make<NodeInstance, Instance>,
                               make<NodeDescriptor, Descriptor>};

constexpr std::array kNodeClasses{
    kNodeClass<SmokeEmitter, SmokeDescriptor>,
    kNodeClass<CloudEmitter, CloudDescriptor>,
    kNodeClass<WeatherEmitter>,
    kNodeClass<GravityDragAffector, GravityDragAffectorDescriptor>,
    kNodeClass<ResizeAffector, ResizeAffectorDescriptor>,
    kNodeClass<RotationAffector, RotationAffectorDescriptor>,
    kNodeClass<WindAffector, WindAffectorDescriptor>,
};

const NodeClass* findNodeClass(ClassId id)
{
    const auto found = std::ranges::find(kNodeClasses, id, &NodeClass::id);
    return found != kNodeClasses.end() ? &*found : nullptr;
}

} // namespace

NodeInstance* createNodeInstance(ClassId id)
{
    const NodeClass* nodeClass = findNodeClass(id);
    return nodeClass ? nodeClass->createInstance() : nullptr;
}

void destroyNodeInstance(ClassId id, ModuleObject* object)
{
    // The lookup only tells whether the table has the class; the object is ended through its own
    // destroy, not by delete.
    if (object && findNodeClass(id))
        object->destroy();
}

NodeDescriptor* createNodeDescriptor(ClassId id)
{
    const NodeClass* nodeClass = findNodeClass(id);
    return nodeClass ? nodeClass->createDescriptor() : nullptr;
}

} // namespace ferrovane
