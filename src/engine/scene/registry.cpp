/*
 * Owns the scene's objects and finds them by handle. One table leads from a handle's key to an
 * entry with the object, its creation number and the nodes that carry it; a second leads from the
 * object's address back to its handle. create fills both tables and remove clears both, whichever
 * way a deletion began. attach keeps a node's link and the object's list of carriers in step.
 * Module code may call back while objects go, so loops here work on copied handles and look them
 * up again.
 */
#include "engine/scene/registry.h"

#include "engine/scene/mesh.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace ferrovane::engine {
namespace {

// The low three bits of a key, cleared before a lookup, so keys that differ in these alone find
// the same entry.
constexpr std::uint32_t kFlagBits = 7;

class Iterator final : public ObjectIterator {
public:
    explicit Iterator(const Registry& registry) : registry_(registry) {}

    void release() override { delete this; }

    ObjectHandle first(ClassId id) override
    {
        // A snapshot, oldest first, reversed so that pop_back hands out the oldest. Objects
        // created during the walk are not visited.
        ahead_ = registry_.handles([id](ObjectHandle handle) { return handle.classId() == id; });
        std::ranges::reverse(ahead_);
        return next();
    }

    // Passing no cached pointer forces a lookup, so an object that has gone gives null.
    RegistryObject* current() const override { return registry_.resolve(current_.key(), nullptr); }

    ObjectHandle next() override
    {
        while (!ahead_.empty()) {
            current_ = ahead_.back();
            ahead_.pop_back();
            if (current()) // it may have gone since the walk began
                return current_;
        }
        return current_ = kNullHandle;
    }

private:
    const Registry& registry_;
    std::vector<ObjectHandle> ahead_;
    ObjectHandle current_;
};

std::shared_ptr<RegistryObject> makeInModule(GameInterface& module, ClassId id,
                                             ModuleObject* (GameInterface::*create)(int),
                                             void (GameInterface::*destroy)(int, ModuleObject*))
{
    const int number = static_cast<int>(id);
    ModuleObject* object = (module.*create)(number);
    if (!object)
        return nullptr;
    // The module made the object and must also destroy it, under the same class number. The
    // deleter keeps a reference to the module, which therefore has to outlive the object.
    return {object, [&module, destroy, number](ModuleObject* gone) { (module.*destroy)(number, gone); }};
}

// Lists a node after its whole subtree: for A with children B and C, and D below B, the order is
// D, B, C, A.
void listChildrenFirst(const Node& node, const Registry& registry, std::vector<ObjectHandle>& list)
{
    for (const Node* child : node.children())
        listChildrenFirst(*child, registry, list);
    list.push_back(registry.lookupHandle(&node));
}

} // namespace

ObjectHandle Registry::create(ClassId id, ObjectLayer layer)
{
    std::shared_ptr<RegistryObject> object = make(id);
    const ObjectHandle handle = object ? freeHandle(id, layer) : kNullHandle;
    // Covers both failures, no object and no free handle. In the second, the object is destroyed
    // again on return and the tables are untouched.
    if (handle.isNull())
        return handle;
    handles_[object.get()] = handle;
    entries_[handle.key()] = {std::move(object), handle, ++births_, {}};
    return handle;
}

std::shared_ptr<RegistryObject> Registry::make(ClassId id)
{
    // A registered factory goes before the module, so the engine's classes work with no module
    // loaded.
    if (const auto factory = factories_.find(id); factory != factories_.end())
        return factory->second();
    if (!module_)
        return nullptr;

    using Game = GameInterface;
    switch (familyOf(id)) {
    case ClassFamily::GameObject:
        return makeInModule(*module_, id, &Game::createGameObject, &Game::destroyGameObject);
    case ClassFamily::UiObject:
        return makeInModule(*module_, id, &Game::createUiObject, &Game::destroyUiObject);
    case ClassFamily::NodeInstance:
        return makeInModule(*module_, id, &Game::createNodeInstance, &Game::destroyNodeInstance);
    default:
        return nullptr;
    }
}

// Serials go round, so a stale handle stays stale for as long as 16 bits allow.
ObjectHandle Registry::freeHandle(ClassId id, ObjectLayer layer)
{
    const auto word = static_cast<std::uint16_t>(static_cast<int>(id) | static_cast<int>(layer)
                                                                            << ObjectHandle::kLayerShift);
    std::uint16_t& serial = lastSerials_[id];
    // 65536 tries take the class's counter once round. After 65535 it wraps to 0, which is
    // skipped, and goes on with 1. The null handle means that no serial is free.
    for (int tries = 0; tries <= std::numeric_limits<std::uint16_t>::max(); ++tries)
        if (const ObjectHandle handle{word, ++serial}; serial != 0 && !entryOf(handle))
            return handle;
    return kNullHandle;
}

// Scene nodes are passed over here; deleteNode takes them together with their subtree.
void Registry::destroy(ObjectHandle handle)
{
    if (handle.classId() != ClassId::SceneNode)
        remove(handle);
}

// A module object's destructor may call back, so the tables are in order before it runs.
void Registry::remove(ObjectHandle handle)
{
    Entry* entry = entryOf(handle);
    if (!entry)
        return;

    // attach takes the node off this very list, so the loop ends when the last carrier has let go.
    while (!entry->carriers.empty())
        attach(*entry->carriers.back(), kNullHandle);
    if (Node* node = find<Node>(handle)) {
        // The object that the node carries must forget it, or its carriers would keep a dangling
        // pointer. The children are cut loose but stay registered.
        attach(*node, kNullHandle);
        node->removeChildren();
        node->setParent(nullptr);
    }
    // Must come before the object is moved out of its entry, since the mesh is found through that
    // entry.
    noteOrphans(handle);

    const std::shared_ptr<RegistryObject> object = std::move(entry->object);
    // Copied because erasing ends the entry. The object itself lives until this function returns.
    const std::uint32_t key = entry->handle.key();
    handles_.erase(object.get());
    entries_.erase(key);
}

void Registry::noteOrphans(ObjectHandle mesh)
{
    const MeshObject* object = find<MeshObject>(mesh);
    if (!object)
        return;
    // The mesh still holds its geometry and materials at this point, so they are noted for
    // collectOrphans instead of being removed.
    try {
        for (const auto& subset : object->subsets()) {
            orphans_.push_back(lookupHandle(subset->geometry()));
            orphans_.push_back(lookupHandle(subset->material()));
        }
    } catch (const std::bad_alloc&) {
        // What could not be noted stays until its layer goes.
    }
}

void Registry::collectOrphans()
{
    // A use count of 1 is the table's own share, so what another mesh still uses is kept. A handle
    // noted twice finds no entry the second time.
    for (const ObjectHandle handle : orphans_)
        if (const Entry* entry = entryOf(handle); entry && entry->object.use_count() == 1)
            remove(handle);
    orphans_.clear();
}

// Replaces what the node carries. A null or unknown handle, or that of a scene node, leaves it
// carrying nothing. Attaching the same object again lists the node once, as it is erased before it
// is added.
void Registry::attach(Node& node, ObjectHandle object)
{
    if (Entry* before = entryOf(node.attachedObject()))
        std::erase(before->carriers, &node);

    Entry* entry = object.classId() != ClassId::SceneNode ? entryOf(object) : nullptr;
    if (entry)
        entry->carriers.push_back(&node);
    node.carry(entry ? entry->handle : kNullHandle, entry ? entry->object.get() : nullptr);
}

void Registry::deleteNode(ObjectHandle node) noexcept
{
    // The module deletes its nodes in destructors, where nothing may throw. Memory that runs out on the way
    // leaves what is not yet removed, detached or whole, to go with its layer.
    try {
        // Gathered in full first, since removing nodes takes the tree apart.
        std::vector<ObjectHandle> subtree;
        if (const Node* root = find<Node>(node))
            listChildrenFirst(*root, *this, subtree);

        for (const ObjectHandle handle : subtree) {
            const Node* doomed = find<Node>(handle);
            if (const Entry* object = doomed ? entryOf(doomed->attachedObject()) : nullptr)
                if (object->carriers.size() == 1)
                    remove(object->handle);
            remove(handle);
        }
    } catch (const std::bad_alloc&) {
    }
}

void Registry::destroyAll(const std::function<bool(ObjectHandle)>& test)
{
    std::vector<ObjectHandle> doomed;
    try {
        doomed = handles(test);
    } catch (const std::bad_alloc&) {
        destroyOneByOne(test);
        return;
    }
    // Engine objects go to the front and the whole is then reversed, which removes the module's
    // first, the newest leading. With 1 and 3 the engine's and 2 and 4 the module's, 1 2 3 4
    // becomes 1 3 2 4 and then 4 2 3 1.
    std::stable_partition(doomed.begin(), doomed.end(),
                          [](ObjectHandle h) { return familyOf(h.classId()) == ClassFamily::Engine; });
    std::reverse(doomed.begin(), doomed.end());
    for (const ObjectHandle handle : doomed)
        remove(handle);
}

void Registry::destroyOneByOne(const std::function<bool(ObjectHandle)>& test)
{
    // The same order: the module's objects before the engine's, the newest first.
    const auto comesFirst = [](const Entry& entry, const Entry& than) {
        const bool isModules = familyOf(entry.handle.classId()) != ClassFamily::Engine;
        const bool thanModules = familyOf(than.handle.classId()) != ClassFamily::Engine;
        return isModules != thanModules ? isModules : entry.birth > than.birth;
    };
    // Needs no list, which makes it the way out when memory has run out. The search starts afresh
    // after each removal, because remove changes the table it walks.
    for (;;) {
        const Entry* doomed = nullptr;
        for (const auto& [key, entry] : entries_)
            if (test(entry.handle) && (!doomed || comesFirst(entry, *doomed)))
                doomed = &entry;
        if (!doomed)
            return;
        remove(doomed->handle);
    }
}

ObjectHandle Registry::lookupHandle(const RegistryObject* object) const
{
    const auto found = handles_.find(object);
    return found != handles_.end() ? found->second : kNullHandle;
}

RegistryObject* Registry::resolve(std::uint32_t key, RegistryObject* cached) const
{
    // A cached pointer is answered as it is, without a lookup.
    if (cached)
        return cached;
    const auto found = entries_.find(key & ~kFlagBits);
    return found != entries_.end() ? found->second.object.get() : nullptr;
}

ObjectIterator* Registry::iterate()
{
    return new Iterator(*this);
}

void Registry::forEach(ClassId id, NodeCallback callback, void* context)
{
    const auto carriesClass = [this, id](ObjectHandle handle) {
        const Node* node = find<Node>(handle);
        return node && node->attachedObject().classId() == id;
    };
    // The callback may create or destroy objects, so it runs over a copied list, and nodes that
    // have gone meanwhile are skipped.
    for (const ObjectHandle handle : handles(carriesClass))
        if (Node* node = find<Node>(handle))
            callback(*node, context);
}

ObjectHandle Registry::ownerNode(ObjectHandle object) const
{
    const Entry* entry = entryOf(object);
    // Of several carriers, the front one has carried the object longest.
    return entry && !entry->carriers.empty() ? lookupHandle(entry->carriers.front()) : kNullHandle;
}

std::uint64_t Registry::creationNumber(ObjectHandle handle) const
{
    const Entry* entry = entryOf(handle);
    return entry ? entry->birth : 0;
}

std::vector<ObjectHandle> Registry::handles(const std::function<bool(ObjectHandle)>& test) const
{
    std::vector<const Entry*> passed;
    for (const auto& [key, entry] : entries_)
        if (test(entry.handle))
            passed.push_back(&entry);
    // The table is not kept in order of creation, so the numbers supply it. Sorting pointers is
    // sound while test leaves the registry unchanged.
    std::ranges::sort(passed, {}, &Entry::birth);

    std::vector<ObjectHandle> found(passed.size());
    std::ranges::transform(passed, found.begin(), &Entry::handle);
    return found;
}

// The pointer is good until its entry is removed, so callers must not keep it beyond that.
const Registry::Entry* Registry::entryOf(ObjectHandle handle) const
{
    const auto found = entries_.find(handle.key() & ~kFlagBits);
    return found != entries_.end() ? &found->second : nullptr;
}

Registry::Entry* Registry::entryOf(ObjectHandle handle)
{
    // as_const selects the const overload; without it this would call itself without end.
    return const_cast<Entry*>(std::as_const(*this).entryOf(handle));
}

} // namespace ferrovane::engine
