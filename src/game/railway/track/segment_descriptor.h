/*
 * Holds a segment's stored settings as plain members, which read or captureFrom fills and write or
 * applyTo passes on.
 */
#pragma once

#include "host/module.h"

namespace ferrovane {

class Animation;

/// What a package keeps of a RailSegment.
class SegmentDescriptor final : public NodeDescriptor {
public:
    ClassId classId() const override { return ClassId::RailSegment; }
    void write(DescriptorStream& stream) const override;
    void read(DescriptorStream& stream) override;
    void applyTo(ModuleObject& object) const override;
    void captureFrom(ModuleObject& object) override;

private:
    std::string name_;
    // Borrowed: this class never deletes the curve. Null until read or captureFrom sets it.
    Animation* curve_ = nullptr;
    bool electrified_ = false;
    bool tunnel_ = false;
    int soundEnvironment_ = 0;
};

} // namespace ferrovane
