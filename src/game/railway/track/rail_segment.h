#pragma once

#include "game/railway/track/segment_overlay.h"
#include "host/module.h"
#include "host/scene.h"

#include <span>
#include <string>
#include <vector>

namespace ferrovane {

class Junction;
class Semaphore;
class Switch;
class Train;

/// One piece of track: a named curve, which one train at a time may hold. Lengths are in centimetres.
class RailSegment final : public ModuleObject {
public:
    static constexpr ClassId kClassId = ClassId::RailSegment;

    // What the package says

    void setName(std::string_view name) { name_ = name; }
    const std::string& name() const { return name_; }
    void setSoundEnvironment(int environment) { soundEnvironment_ = environment; }
    int soundEnvironment() const { return soundEnvironment_; }
    void setElectrified(bool electrified) { electrified_ = electrified; }
    bool isElectrified() const { return electrified_; }
    void setTunnel(bool tunnel) { tunnel_ = tunnel; }
    bool isTunnel() const { return tunnel_; }
    ObjectLayer layer() const;

    // Its shape

    /// The curve is measured now, and must not change afterwards.
    void setCurve(Animation* curve);
    Animation* curve() const { return curve_; }
    /// Whether trains can run on it. Only such a segment is registered.
    bool hasUsableCurve() const;
    float length() const { return length_; }
    Vec3 startPoint() const { return startPoint_; }
    Vec3 endPoint() const { return endPoint_; }
    Vec4 midPoint() const { return curve_->pointAt(length_ * 0.5f); }
    CurveSpan wholeCurve() const { return {0, length_}; }
    bool isAtCurveEnd(const Junction& junction) const;
    /// How far from the curve's start the place lies that is that far from the end opposite `ahead`.
    float curveDistanceTowards(const Junction& ahead, float distance) const;
    Vec4 pointTowards(const Junction& ahead, float distance) const
    {
        return curve_->pointAt(curveDistanceTowards(ahead, distance));
    }

    // Its place in the track graph

    void addJunction(Junction& junction) { junctions_.push_back(&junction); }
    /// In the order in which they were added.
    std::span<Junction* const> junctions() const { return junctions_; }
    Junction* junctionTo(const RailSegment& other) const;
    /// The first junction that leads to another segment; null when the segment is joined to nothing.
    Junction* firstForeignJunction() const;
    /// The segment behind that junction.
    RailSegment* neighbour() const;
    /// Whether it has junctions at both ends.
    bool hasGap() const;
    /// Whether the two meet and still want a junction. Two branches of one switch never do.
    bool touches(const RailSegment& other) const;
    /// Has the semaphore guard every junction of this segment that lies where the given one does.
    void attachSemaphore(const Junction& place, Semaphore& semaphore);
    void setTarget(bool target) { target_ = target; }
    bool isTarget() const { return target_; }

    // As a branch of a switch

    /// "vyh3_pth*" for "vyh3_pth1"; empty for a segment that is no branch.
    std::string switchWildcard() const;
    void setOwnerSwitch(Switch* owner) { ownerSwitch_ = owner; }
    Switch* ownerSwitch() const { return ownerSwitch_; }
    bool sameSwitch(const RailSegment& other) const;
    void setPathOn(bool on) { pathOn_ = on; }
    bool isPathOn() const { return pathOn_; }
    /// Enabling passes over the junctions towards segments whose path is off.
    void setJunctionsEnabled(bool enabled);

    // What changes in play, and shows in the overlay

    void setOccupant(const Train* train);
    const Train* occupant() const { return occupant_; }
    bool isOccupied() const { return occupant_ != nullptr; }
    void setHighlight(bool on);
    bool isHighlighted() const { return highlighted_; }
    /// The whole of it.
    void setRouteHighlight(bool on);
    /// Only that stretch of it: where a train's head is on it.
    void setRouteHighlight(CurveSpan part);
    bool isRouteHighlighted() const { return routeHighlighted_; }
    /// Marks the branch of points that are set against the selected train's route, which ends there.
    void setBarsRoute(bool on);
    bool barsRoute() const { return barsRoute_; }
    void setAlpha(float alpha) { overlay_.setAlpha(alpha); }

private:
    void refreshOverlay();

    std::vector<Junction*> junctions_;
    Switch* ownerSwitch_ = nullptr;
    const Train* occupant_ = nullptr;
    Animation* curve_ = nullptr;
    float length_ = 0;
    Vec3 startPoint_;
    Vec3 endPoint_;
    int soundEnvironment_ = 1;
    bool electrified_ = false;
    bool tunnel_ = false;
    bool target_ = false;
    bool pathOn_ = true;
    bool highlighted_ = false;
    bool routeHighlighted_ = false;
    bool barsRoute_ = false;
    CurveSpan routePart_;
    SegmentOverlay overlay_;
    std::string name_;
};

} // namespace ferrovane
