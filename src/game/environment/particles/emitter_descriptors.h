#pragma once

#include "game/environment/particles/cloud_emitter.h"
#include "game/environment/particles/descriptor.h"
#include "game/environment/particles/smoke_emitter.h"

namespace ferrovane {

/// An emitter's nodes and affectors. One whose stream or nodes are unsound is logged and stays idle.
class EmitterDescriptor : public SceneObjectDescriptor {
public:
    void write(DescriptorStream& stream) const final;
    void read(DescriptorStream& stream) final;
    /// The affectors that were global at the capture become the emitter's own.
    void applyTo(ModuleObject& object) const final;
    void captureFrom(ModuleObject& object) final;

private:
    // What the class adds. Reading stops with false at a fault.
    virtual void writeSettings(DescriptorStream& stream) const = 0;
    virtual bool readSettings(DescriptorStream& stream) = 0;
    virtual void applySettings(ParticleEmitter& emitter) const = 0;
    virtual void captureSettings(const ParticleEmitter& emitter) = 0;

    ObjectHandle meshParent_;
    std::vector<ObjectHandle> affectors_;
    std::vector<ObjectHandle> globalAffectors_;
    bool isSound_ = true;
};

/// Either the name of a parameter file, or the parameters themselves, which leave out the live time.
class SmokeDescriptor final : public EmitterDescriptor {
public:
    ClassId classId() const override { return SmokeEmitter::kClassId; }

private:
    void writeSettings(DescriptorStream& stream) const override;
    bool readSettings(DescriptorStream& stream) override;
    void applySettings(ParticleEmitter& emitter) const override;
    void captureSettings(const ParticleEmitter& emitter) override;

    std::string name_;
    std::array<float, kSmokeFieldCount> numbers_{};
    bool isColourLocked_ = false;
    unsigned maxParticles_ = 0;
    PolygonTemplate polygon_;
};

class CloudDescriptor final : public EmitterDescriptor {
public:
    ClassId classId() const override { return CloudEmitter::kClassId; }

private:
    void writeSettings(DescriptorStream& stream) const override;
    bool readSettings(DescriptorStream& stream) override;
    void applySettings(ParticleEmitter& emitter) const override;
    void captureSettings(const ParticleEmitter& emitter) override;

    std::string texture_;
    std::array<float, 3> reserved_{};
    float shadowFloor_ = 0;
    std::vector<CloudPuff> puffs_;
};

} // namespace ferrovane
