#pragma once

#include "host/module.h"
#include "host/scene.h"

#include <string>
#include <vector>

namespace ferrovane {

class RailSegment;

/// A station at which trains may have to stop. It has one segment at least.
class Target final : public ModuleObject {
public:
    static constexpr ClassId kClassId = ClassId::Target;

    void setName(std::string_view name) { name_ = name; }
    void addSegment(const RailSegment& segment) { segments_.push_back(&segment); }
    bool hasSegment(const RailSegment* segment) const;
    /// The middle of its first segment.
    Vec4 position() const;
    Colour32 colour() const { return colour_; }

    /// Gives the station its colour, and hangs its icon above it.
    void initIcon(Colour32 colour);
    /// Finds its loudspeaker, by the station's name.
    void initSound();
    /// Plays an announcement, unless one is playing.
    void announce();

private:
    std::vector<const RailSegment*> segments_;
    Colour32 colour_{255, 0, 0, 255};
    std::string name_;
    SoundSource* sound_ = nullptr;
};

} // namespace ferrovane
