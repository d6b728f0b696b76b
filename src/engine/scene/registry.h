#pragma once

#include "host/module.h"
#include "host/object.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ferrovane::engine {

class Node;

/// Owns every object. Its handles never carry a pointer, so a stale one can only resolve to null.
class Registry final : public ObjectRegistry {
public:
    using Factory = std::function<std::shared_ptr<RegistryObject>()>;

    /// Says how an engine class is made.
    void define(ClassId id, Factory factory) { factories_[id] = std::move(factory); }
    /// The module that makes the other classes. It must outlive its objects.
    void setModule(GameInterface* module) { module_ = module; }
    GameInterface* module() const { return module_; }

    ObjectHandle create(ClassId id, ObjectLayer layer) override;
    void destroy(ObjectHandle handle) override;
    ObjectHandle lookupHandle(const RegistryObject* object) const override;
    RegistryObject* resolve(std::uint32_t key, RegistryObject* cached) const override;
    ObjectIterator* iterate() override;
    void forEach(ClassId id, NodeCallback callback, void* context) override;
    ObjectHandle ownerNode(ObjectHandle object) const override;

    /// A new object as its engine class; null when the layer has no serial left.
    template <typename T>
    T* create(ObjectLayer layer)
    {
        return find<T>(create(T::kClassId, layer));
    }

    /// The handle's object; null when it is gone or of another class.
    template <typename T>
    T* find(ObjectHandle handle) const
    {
        return handle.classId() == T::kClassId ? static_cast<T*>(resolve(handle.key(), nullptr)) : nullptr;
    }

    std::size_t objectCount() const { return entries_.size(); }
    /// How many objects have ever been created, and which of them a handle names; 0 when it is stale.
    std::uint64_t creationCount() const { return births_; }
    std::uint64_t creationNumber(ObjectHandle handle) const;
    /// The handles that pass the test, the oldest first.
    std::vector<ObjectHandle> handles(const std::function<bool(ObjectHandle)>& test) const;

    /// Makes the node carry the object in place of what it carried; the null handle, nothing.
    void attach(Node& node, ObjectHandle object);
    /// Destroys a subtree and the objects that it alone carried. Never throws: what memory runs out for stays
    /// until its layer goes.
    void deleteNode(ObjectHandle node) noexcept;
    /// Destroys all that pass the test: the module's objects first, while their nodes still stand. Memory
    /// that runs out makes it slower, not fail.
    void destroyAll(const std::function<bool(ObjectHandle)>& test);
    /// Destroys the materials and buffers that lost their last mesh. The module may have kept pointers to
    /// them, and destroys them itself just after their node, so this waits for the frame's end.
    void collectOrphans();

private:
    struct Entry {
        std::shared_ptr<RegistryObject> object; ///< a subset shares its material and its buffer
        ObjectHandle handle;
        std::uint64_t birth = 0;
        std::vector<Node*> carriers;
    };

    const Entry* entryOf(ObjectHandle handle) const;
    Entry* entryOf(ObjectHandle handle);
    ObjectHandle freeHandle(ClassId id, ObjectLayer layer);
    std::shared_ptr<RegistryObject> make(ClassId id);
    void remove(ObjectHandle handle);
    void noteOrphans(ObjectHandle mesh);
    /// destroyAll with no list, when memory has run out: slow, and allocates nothing.
    void destroyOneByOne(const std::function<bool(ObjectHandle)>& test);

    GameInterface* module_ = nullptr;
    std::unordered_map<ClassId, Factory> factories_;
    std::unordered_map<ClassId, std::uint16_t> lastSerials_;
    std::unordered_map<std::uint32_t, Entry> entries_;
    std::unordered_map<const RegistryObject*, ObjectHandle> handles_;
    std::vector<ObjectHandle> orphans_;
    std::uint64_t births_ = 0;
};

} // namespace ferrovane::engine
