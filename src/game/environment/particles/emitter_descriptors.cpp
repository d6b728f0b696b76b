/*
 * Carries the state of smoke and cloud emitters between packages and live emitters.
 * EmitterDescriptor fixes the sequence: the scene object part, the mesh parent, two affector
 * lists, and then the settings hook of the derived class. Each read must take values in exactly
 * the order its write put them. Lists and templates are checked while reading, and the outcome is
 * kept in isSound_, which decides whether applyTo touches the emitter at all.
 */
#include "game/environment/particles/emitter_descriptors.h"

#include "game/core/log.h"

namespace ferrovane {
namespace {

constexpr unsigned kMostAffectors = 256;
constexpr unsigned kMostTemplateVertices = 256;
// Six indices for each vertex: 1536, or 512 triangles.
constexpr unsigned kMostTemplateIndices = 6 * kMostTemplateVertices;
constexpr unsigned kSmokeMinorVersion = 1;

/// A count, and then that many items. False when the count is above the limit.
template <typename Item, typename ReadItem>
bool readList(DescriptorStream& stream, std::vector<Item>& items, unsigned limit, const char* things,
              ReadItem readItem)
{
    const std::optional<unsigned> count = readCount(stream, limit, things);
    // A refused count leaves the list empty, and the result tells that from a genuine zero, which
    // is accepted. The refused items have not been read, so a caller that gets false must not read
    // on.
    items.resize(count.value_or(0));
    std::ranges::generate(items, readItem);
    return count.has_value();
}

void writeAffectors(const std::vector<ObjectHandle>& affectors, DescriptorStream& stream)
{
    stream.writeUInt(static_cast<unsigned>(affectors.size()));
    for (const ObjectHandle affector : affectors)
        stream.writeHandle(affector);
}

bool readAffectors(std::vector<ObjectHandle>& affectors, DescriptorStream& stream)
{
    return readList(stream, affectors, kMostAffectors, "affectors", [&] { return stream.readHandle(); });
}

void linkAffectors(const std::vector<ObjectHandle>& affectors, ParticleEmitter& emitter)
{
    for (const ObjectHandle handle : affectors) {
        if (const Affector* affector = affectorFromHandle(handle))
            emitter.addAffector(*affector);
        else
            logMessage(LogKind::Message,
                       "W/TKV an emitter in the package links an object that is no affector");
    }
}

/// The emitter overwrites this node's matrix and children, so it must not be just any node of the level.
bool isMeshParentOf(const SceneNode* node, const ParticleEmitter& emitter)
{
    return transformOfNode(node) && node->parent() && node->parent()->attachedObject() == emitter.handle();
}

void writePolygonTemplate(const PolygonTemplate& polygon, DescriptorStream& stream)
{
    stream.writeUInt(static_cast<unsigned>(polygon.vertices.size()));
    for (const auto& [position, texCoord] : polygon.vertices)
        for (const float number : {position.x, position.y, position.z, texCoord.x, texCoord.y})
            stream.writeFloat(number);
    stream.writeUInt(static_cast<unsigned>(polygon.indices.size()));
    for (const std::uint16_t index : polygon.indices)
        stream.writeU16(index);
    stream.writeBool(polygon.flag);
}

bool readPolygonTemplate(PolygonTemplate& polygon, DescriptorStream& stream)
{
    const auto next = [&] { return readNumber(stream); };
    const auto readVertex = [&] {
        // Braces evaluate their items from left to right, so the five numbers arrive in stream
        // order. As arguments of a plain function call their order would be unspecified.
        return PolygonTemplate::Vertex{{next(), next(), next()}, {next(), next()}};
    };
    const auto readIndex = [&] { return stream.readU16(); };
    if (!readList(stream, polygon.vertices, kMostTemplateVertices, "template vertices", readVertex) ||
        !readList(stream, polygon.indices, kMostTemplateIndices, "template indices", readIndex))
        return false;
    polygon.flag = stream.readBool();

    const auto namesAVertex = [&](std::uint16_t index) { return index < polygon.vertices.size(); };
    // Seven indices fail because 7 % 3 is 1. Index 4 fails with four vertices, because
    // ParticleMesh adds it to the particle's first vertex and would land in the next particle's. A
    // template with no vertices and no indices passes.
    if (polygon.indices.size() % 3 == 0 && std::ranges::all_of(polygon.indices, namesAVertex))
        return true;
    logMessage(LogKind::Message,
               "E/TKV an emitter in the package has template indices that make no triangles");
    return false;
}

} // namespace

void EmitterDescriptor::write(DescriptorStream& stream) const
{
    SceneObjectDescriptor::write(stream);
    stream.writeHandle(meshParent_);
    writeAffectors(affectors_, stream);
    writeAffectors(globalAffectors_, stream);
    writeSettings(stream);
}

void EmitterDescriptor::read(DescriptorStream& stream)
{
    SceneObjectDescriptor::read(stream);
    meshParent_ = stream.readHandle();
    // The && stops at the first part that fails, because the stream is then no longer at a known
    // place. Fields read before that keep their new values, but applyTo ignores them while
    // isSound_ is false.
    isSound_ =
        readAffectors(affectors_, stream) && readAffectors(globalAffectors_, stream) && readSettings(stream);
}

void EmitterDescriptor::applyTo(ModuleObject& object) const
{
    if (!isSound_)
        return;
    auto& emitter = static_cast<ParticleEmitter&>(object);
    SceneObjectDescriptor::applyTo(emitter);
    emitter.restart();

    SceneNode* meshParent = nodeFromHandle(meshParent_);
    if (!isMeshParentOf(meshParent, emitter)) {
        logMessage(LogKind::Message,
                   "E/TKV an emitter in the package names no transform below it for its mesh");
        // Without a mesh parent the emitter's advance returns at once, so it stays idle. Its
        // affectors and settings are still applied below.
        meshParent = nullptr;
    }
    emitter.setMeshParent(meshParent);

    // Clearing first keeps a second applyTo from linking the same affectors twice.
    emitter.clearAffectors();
    linkAffectors(affectors_, emitter);
    linkAffectors(globalAffectors_, emitter);
    applySettings(emitter);
}

void EmitterDescriptor::captureFrom(ModuleObject& object)
{
    SceneObjectDescriptor::captureFrom(object);
    const auto& emitter = static_cast<ParticleEmitter&>(object);
    meshParent_ = handleOf(emitter.meshParent());
    affectors_ = emitter.affectors().handles();
    globalAffectors_ = globalAffectors().handles();
    captureSettings(emitter);
    // These values come from a live emitter and not from a stream, so a read that failed earlier
    // must not hold them back.
    isSound_ = true;
}

// Smoke

void SmokeDescriptor::writeSettings(DescriptorStream& stream) const
{
    writeVersion(stream, kSmokeMinorVersion);
    // This flag picks one of two layouts, a name alone or all the parameters, and readSettings
    // branches on it.
    stream.writeBool(!name_.empty());
    if (!name_.empty()) {
        stream.writeString(name_);
        return;
    }
    for (const float number : numbers_)
        stream.writeFloat(number);
    stream.writeBool(isColourLocked_);
    stream.writeUInt(maxParticles_);
    writePolygonTemplate(polygon_, stream);
}

bool SmokeDescriptor::readSettings(DescriptorStream& stream)
{
    skipVersion(stream);
    if (stream.readBool()) {
        name_ = stream.readString();
        return true;
    }
    // A name left from an earlier read would make applySettings load a file instead of using these
    // numbers.
    name_.clear();
    for (float& number : numbers_)
        number = stream.readFloat();
    isColourLocked_ = stream.readBool();
    maxParticles_ = checkedCapacity(stream.readUInt(), "max_particles");
    return readPolygonTemplate(polygon_, stream);
}

void SmokeDescriptor::applySettings(ParticleEmitter& emitter) const
{
    auto& smoke = static_cast<SmokeEmitter&>(emitter);
    smoke.name = name_;
    if (!name_.empty()) {
        // The name decides alone: when the load fails, that is logged, and numbers_ is not used in
        // its place.
        if (!loadParticleParams(smoke))
            logMessage(LogKind::Message, "W/TKV no particle parameters '%s' in ptcl/", name_.c_str());
        return;
    }
    // captureSettings fills numbers_ from the same smokeFields list, so numbers_[i] belongs to
    // fields[i]. Changing the order of that list changes what the numbers in existing packages
    // mean.
    const auto fields = smokeFields(smoke.params);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i].restore(numbers_[i]);
    smoke.params.colour.isLocked = isColourLocked_;
    smoke.setMaxParticles(maxParticles_);
    smoke.polygon = polygon_;
}

void SmokeDescriptor::captureSettings(const ParticleEmitter& emitter)
{
    const auto& smoke = static_cast<const SmokeEmitter&>(emitter);
    name_ = smoke.name;
    if (!name_.empty()) {
        // The parameters of a named emitter are saved under its name at the capture, and the
        // package then holds only the name.
        saveParticleParams(smoke);
        return;
    }
    // The fields are bound to a local copy, as the emitter is const here.
    SmokeParams params = smoke.params;
    std::ranges::transform(smokeFields(params), numbers_.begin(), &SmokeField::stored);
    isColourLocked_ = params.colour.isLocked;
    maxParticles_ = smoke.maxParticles();
    polygon_ = smoke.polygon;
}

// Clouds

void CloudDescriptor::writeSettings(DescriptorStream& stream) const
{
    writeVersion(stream);
    stream.writeString(texture_);
    for (const float number : reserved_)
        stream.writeFloat(number);
    stream.writeFloat(shadowFloor_);
    stream.writeUInt(static_cast<unsigned>(puffs_.size()));
    for (const CloudPuff& puff : puffs_) {
        stream.writeVec4(asPoint(puff.position));
        stream.writeFloat(puff.size);
    }
}

bool CloudDescriptor::readSettings(DescriptorStream& stream)
{
    skipVersion(stream);
    texture_ = stream.readString();
    for (float& number : reserved_)
        number = stream.readFloat();
    shadowFloor_ = readNumber(stream);
    return readList(stream, puffs_, CloudEmitter::kMaxPuffs, "cloud particles", [&] {
        // The fourth number of the vector is read to keep the stream in step, and then dropped. A
        // coordinate that is not usable becomes 0 and does not refuse the list.
        const Vec4 place = stream.readVec4();
        return CloudPuff{{usableOr(place.x, 0), usableOr(place.y, 0), usableOr(place.z, 0)},
                         readNumber(stream)};
    });
}

void CloudDescriptor::applySettings(ParticleEmitter& emitter) const
{
    auto& cloud = static_cast<CloudEmitter&>(emitter);
    cloud.setTexture(texture_);
    cloud.reserved = reserved_;
    cloud.shadowFloor = shadowFloor_;
    cloud.place(puffs_);
}

void CloudDescriptor::captureSettings(const ParticleEmitter& emitter)
{
    const auto& cloud = static_cast<const CloudEmitter&>(emitter);
    texture_ = cloud.texture();
    reserved_ = cloud.reserved;
    shadowFloor_ = cloud.shadowFloor;
    puffs_ = cloud.exportParticles();
}

} // namespace ferrovane
