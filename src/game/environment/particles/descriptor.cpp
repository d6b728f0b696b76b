/*
 * Moves what emitter and affector descriptors share between a package stream, the fields and a
 * live SceneObject. Values reach the object by read and then applyTo, and return by captureFrom
 * and then write. The free functions handle versions and check numbers for the derived
 * descriptors.
 */
#include "game/environment/particles/descriptor.h"

#include "game/core/log.h"
#include "game/environment/particles/spread.h"

namespace ferrovane {

void SceneObjectDescriptor::write(DescriptorStream& stream) const
{
    writeVersion(stream);
    stream.writeBool(flag_);
    // A second version pair stands between the flag and the handles. read skips it at the same
    // place; leaving out either call would shift every value after it.
    writeVersion(stream);
    stream.writeHandle(node_);
    stream.writeHandle(transformNode_);
}

void SceneObjectDescriptor::read(DescriptorStream& stream)
{
    skipVersion(stream);
    flag_ = stream.readBool();
    skipVersion(stream);
    node_ = stream.readHandle();
    transformNode_ = stream.readHandle();
}

void SceneObjectDescriptor::applyTo(ModuleObject& object) const
{
    static_cast<SceneObject&>(object).setNodes(nodeFromHandle(node_), nodeFromHandle(transformNode_));
}

void SceneObjectDescriptor::captureFrom(ModuleObject& object)
{
    const auto& sceneObject = static_cast<SceneObject&>(object);
    node_ = handleOf(sceneObject.node());
    transformNode_ = handleOf(sceneObject.transformNode());
}

void writeVersion(DescriptorStream& stream, unsigned minor)
{
    stream.writeUInt(1);
    stream.writeUInt(minor);
}

void skipVersion(DescriptorStream& stream)
{
    stream.readUInt();
    stream.readUInt();
}

float readNumber(DescriptorStream& stream, float fallback)
{
    return usableOr(stream.readFloat(), fallback);
}

std::optional<unsigned> readCount(DescriptorStream& stream, unsigned limit, const char* things)
{
    // A refusal has consumed only the count, so the items are still in the stream.
    const unsigned count = stream.readUInt();
    if (count <= limit)
        return count;
    logMessage(LogKind::Message, "E/TKV an emitter in the package has %u %s, but %u is the most", count,
               things, limit);
    return std::nullopt;
}

} // namespace ferrovane
