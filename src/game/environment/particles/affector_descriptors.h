#pragma once

#include "game/environment/particles/affectors.h"
#include "game/environment/particles/descriptor.h"

namespace ferrovane {

/// An affector's nodes, with the gravity and air density that applying it sets for the whole game.
class AffectorDescriptor : public SceneObjectDescriptor {
public:
    void write(DescriptorStream& stream) const override;
    void read(DescriptorStream& stream) override;
    void applyTo(ModuleObject& object) const override;
    void captureFrom(ModuleObject& object) override;

private:
    float gravity_ = gravity;
    float airDensity_ = airDensity;
};

/// For an affector that has no settings of its own.
template <typename T>
class PlainAffectorDescriptor final : public AffectorDescriptor {
public:
    ClassId classId() const override { return T::kClassId; }
};

using RotationAffectorDescriptor = PlainAffectorDescriptor<RotationAffector>;
using ResizeAffectorDescriptor = PlainAffectorDescriptor<ResizeAffector>;
using GravityDragAffectorDescriptor = PlainAffectorDescriptor<GravityDragAffector>;

class WindAffectorDescriptor final : public AffectorDescriptor {
public:
    ClassId classId() const override { return WindAffector::kClassId; }
    void write(DescriptorStream& stream) const override;
    void read(DescriptorStream& stream) override;
    void applyTo(ModuleObject& object) const override;
    void captureFrom(ModuleObject& object) override;

private:
    Spread strength_;
    Spread duration_;
};

} // namespace ferrovane
