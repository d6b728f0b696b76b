#pragma once

#include "base/bounding_box.h"
#include "host/object.h"

#include <string>
#include <string_view>

namespace ferrovane {

class Host;

/// How the log line begins with which the module gives up on a fault of its own.
inline constexpr char kModuleGaveUp[] = "E/TKV the game cannot go on";
/// How the log line begins with which the module says that one of the player's files could not be saved.
inline constexpr char kModuleLostAFile[] = "E/TKV cannot save";
/// How the log line begins with which the module says that the data root offers no level to play.
inline constexpr char kModuleFoundNoLevels[] = "E/TKV no level can be played";

/// The root of every object that the host has the module's factories make.
class ModuleObject : public RegistryObject {
public:
    static constexpr std::uint32_t kUnsupportedQuery = 0x80000001;

    /// Only the module's own destroy operations call it: everybody else goes through the registry.
    virtual void destroy() { delete this; }
    virtual std::uint32_t hostQuery() const { return kUnsupportedQuery; }
    virtual void* hostObject() const { return nullptr; }
};

/// An emitter or affector as the host drives it, once a frame: update, bounds, draw.
class NodeInstance : public ModuleObject {
public:
    /// Called in tree order, whether or not the node is masked.
    virtual void update(const Matrix4& world) = 0;
    /// Builds the geometry that this camera sees. Not called when the bounds lie out of view.
    virtual void draw(const Matrix4& world, const Matrix4& camera) = 0;
    /// Grows the empty box, in world space. An object that answers false is always drawn.
    virtual bool bounds(BoundingBox& box) = 0;
    virtual ObjectHandle handle() const = 0;
    virtual void setDisabled(bool disabled) = 0;
};

/// Typed values in a row: each read gives back what the matching write stored.
/// A read past the end or of the wrong type gives zero and makes the stream fail, and with it the package.
class DescriptorStream {
public:
    virtual void writeVec4(const Vec4& value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeHandle(ObjectHandle value) = 0;
    virtual void writeFloat(float value) = 0;
    virtual void writeInt(int value) = 0;
    virtual void writeUInt(unsigned value) = 0;
    virtual void writeU16(std::uint16_t value) = 0;
    virtual Vec4 readVec4() = 0;
    virtual bool readBool() = 0;
    virtual ObjectHandle readHandle() = 0;
    virtual float readFloat() = 0;
    virtual int readInt() = 0;
    virtual unsigned readUInt() = 0;
    virtual std::uint16_t readU16() = 0;
    virtual void writeString(std::string_view value) = 0;
    virtual std::string readString() = 0;

protected:
    ~DescriptorStream() = default;
};

/// The lasting settings of one object, on their way to or from a package.
class NodeDescriptor {
public:
    virtual ~NodeDescriptor() = default;

    virtual void destroy() { delete this; }
    virtual ClassId classId() const = 0;
    virtual std::uint32_t hostQuery() const { return 0; }
    virtual void write(DescriptorStream& stream) const = 0;
    /// The objects that the stream's handles name exist, but may not have had their own descriptors yet.
    virtual void read(DescriptorStream& stream) = 0;
    // The object is of the descriptor's class.
    virtual void applyTo(ModuleObject& object) const = 0;
    virtual void captureFrom(ModuleObject& object) = 0;
    virtual void finish() {}
    virtual bool isShared() const { return false; }
};

/// The module as the host sees it. No exception leaves an operation.
/// A factory answers null for a class that is not its own, and for a descriptor kind other than 0.
class GameInterface {
public:
    virtual bool init() = 0;
    /// Applies the graphics settings; called once, after init.
    virtual bool start() = 0;
    virtual void deinit() = 0;
    /// One frame. 0 asks the host to stop the module.
    virtual int tick() = 0;

    virtual ModuleObject* createGameObject(int classNumber) = 0;
    virtual void destroyGameObject(int classNumber, ModuleObject* object) = 0;
    virtual NodeDescriptor* createGameDescriptor(int classNumber, int kind) = 0;
    virtual void destroyGameDescriptor(NodeDescriptor* descriptor) = 0;

    /// The object is a UiObject.
    virtual ModuleObject* createUiObject(int classNumber) = 0;
    virtual void destroyUiObject(int classNumber, ModuleObject* object) = 0;
    virtual NodeDescriptor* createUiDescriptor(int classNumber, int kind) = 0;
    virtual void destroyUiDescriptor(NodeDescriptor* descriptor) = 0;

    /// The object is a NodeInstance.
    virtual ModuleObject* createNodeInstance(int classNumber) = 0;
    virtual void destroyNodeInstance(int classNumber, ModuleObject* object) = 0;
    virtual NodeDescriptor* createNodeDescriptor(int classNumber, int kind) = 0;
    virtual void destroyNodeDescriptor(NodeDescriptor* descriptor) = 0;

protected:
    ~GameInterface() = default;
};

/// The module's one export. The host calls it before anything else, and outlives the module's last call.
extern "C" [[gnu::visibility("default")]] GameInterface* interconnect(Host* host);

} // namespace ferrovane
