/*
 * Carries a segment's settings between a stream and a live RailSegment. write and read must handle
 * the fields in the same order, since no field is labelled in the stream. The curve travels as a
 * handle and is a pointer again after read.
 */
#include "game/railway/track/segment_descriptor.h"

#include "game/core/handles.h"
#include "game/railway/track/rail_segment.h"

namespace ferrovane {

void SegmentDescriptor::write(DescriptorStream& stream) const
{
    stream.writeString(name_);
    stream.writeHandle(handleOf(curve_));
    stream.writeBool(electrified_);
    stream.writeBool(tunnel_);
    stream.writeInt(soundEnvironment_);
}

void SegmentDescriptor::read(DescriptorStream& stream)
{
    name_ = stream.readString();
    curve_ = animationFromHandle(stream.readHandle());
    electrified_ = stream.readBool();
    tunnel_ = stream.readBool();
    soundEnvironment_ = stream.readInt();
}

void SegmentDescriptor::applyTo(ModuleObject& object) const
{
    // The cast is unchecked: the object must be of the class that classId names.
    auto& segment = static_cast<RailSegment&>(object);
    segment.setName(name_);
    // Measures the curve at once, so the curve must be complete by now.
    segment.setCurve(curve_);
    segment.setElectrified(electrified_);
    segment.setTunnel(tunnel_);
    segment.setSoundEnvironment(soundEnvironment_);
}

void SegmentDescriptor::captureFrom(ModuleObject& object)
{
    const auto& segment = static_cast<const RailSegment&>(object);
    name_ = segment.name();
    curve_ = segment.curve();
    electrified_ = segment.isElectrified();
    tunnel_ = segment.isTunnel();
    soundEnvironment_ = segment.soundEnvironment();
}

} // namespace ferrovane
