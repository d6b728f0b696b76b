/*
 * Moves an affector's settings between a package stream, the descriptor and the live object. Each
 * step lets the base class do its part first, so read has to take the fields in exactly the order
 * in which write put them. Gravity and air density go to and from the global variables, not the
 * affector, so the descriptor applied last decides them for all.
 */
#include "game/environment/particles/affector_descriptors.h"

namespace ferrovane {

void AffectorDescriptor::write(DescriptorStream& stream) const
{
    SceneObjectDescriptor::write(stream);
    stream.writeFloat(gravity_);
    stream.writeFloat(airDensity_);
    writeVersion(stream);
}

void AffectorDescriptor::read(DescriptorStream& stream)
{
    SceneObjectDescriptor::read(stream);
    gravity_ = readNumber(stream, gravity);
    // Air of a negative density would speed particles up without end.
    airDensity_ = std::max(0.0f, readNumber(stream, airDensity));
    skipVersion(stream);
}

void AffectorDescriptor::applyTo(ModuleObject& object) const
{
    SceneObjectDescriptor::applyTo(object);
    // The direction taken before belongs to the old nodes' state, so the affector waits for its
    // next advance.
    static_cast<Affector&>(object).restart();
    gravity = gravity_;
    airDensity = airDensity_;
}

void AffectorDescriptor::captureFrom(ModuleObject& object)
{
    SceneObjectDescriptor::captureFrom(object);
    gravity_ = gravity;
    airDensity_ = airDensity;
}

void WindAffectorDescriptor::write(DescriptorStream& stream) const
{
    AffectorDescriptor::write(stream);
    for (const float number : {strength_.mean, strength_.variation, duration_.mean, duration_.variation})
        stream.writeFloat(number);
}

void WindAffectorDescriptor::read(DescriptorStream& stream)
{
    AffectorDescriptor::read(stream);
    // Braces evaluate their elements from left to right, which keeps the reads in stream order:
    // mean, then variation.
    strength_ = {readNumber(stream), readNumber(stream)};
    duration_ = {readNumber(stream), readNumber(stream)};
}

void WindAffectorDescriptor::applyTo(ModuleObject& object) const
{
    AffectorDescriptor::applyTo(object);
    static_cast<WindAffector&>(object).setGusts(strength_, duration_);
}

void WindAffectorDescriptor::captureFrom(ModuleObject& object)
{
    AffectorDescriptor::captureFrom(object);
    const auto& wind = static_cast<WindAffector&>(object);
    strength_ = wind.strength();
    duration_ = wind.duration();
}

} // namespace ferrovane
