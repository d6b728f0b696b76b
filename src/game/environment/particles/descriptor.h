#pragma once

#include "game/environment/particles/scene_object.h"

#include <optional>

namespace ferrovane {

/// What the descriptors of emitters and affectors begin with. A package may hold any value anywhere,
/// so none is taken on trust.
class SceneObjectDescriptor : public NodeDescriptor {
public:
    void write(DescriptorStream& stream) const override;
    void read(DescriptorStream& stream) override;
    void applyTo(ModuleObject& object) const override;
    void captureFrom(ModuleObject& object) override;

private:
    /// Carried from read to write; it means nothing to the module.
    bool flag_ = false;
    ObjectHandle node_;
    ObjectHandle transformNode_;
};

/// Each class's part of a stream opens with two version numbers, which no reader looks at.
void writeVersion(DescriptorStream& stream, unsigned minor = 0);
void skipVersion(DescriptorStream& stream);

/// A float, or the fallback for one that cannot be calculated with.
float readNumber(DescriptorStream& stream, float fallback = 0);

/// A count of `things`; nothing, with a log line, when it is above the limit.
std::optional<unsigned> readCount(DescriptorStream& stream, unsigned limit, const char* things);

} // namespace ferrovane
