#pragma once

#include "game/railway/trains/sound_state.h"
#include "game/railway/trains/train_info_view.h"
#include "game/railway/trains/train_run.h"
#include "host/module.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ferrovane {

class Junction;
class Wagon;

/// A segment, and the junction at the end of it that the train faces.
struct TrackPosition {
    RailSegment* segment = nullptr;
    Junction* junction = nullptr;
};

/// Why no train can be made of these wagon names; nothing when one can.
std::optional<std::string> findCompositionFault(std::string_view composition);

/// A train that drives by itself. It looks as far ahead as it needs to stop, brakes for whatever is refused
/// there, and holds every segment that its body, its margins and its braking distance cover.
///
/// Lengths are in centimetres, speeds in km/h with forward positive, accelerations in m/s².
/// Its node holds a "tfm:wagon" for each wagon, and that holds the node which carries the Wagon.
class Train final : public ModuleObject {
public:
    static constexpr ClassId kClassId = ClassId::Train;

    Train();

    // A new train gets these two calls, and then its first update.
    /// The composition must have no fault.
    void buildWagons(SceneNode& node, std::string_view composition, ObjectLayer layer);
    void init(RailSegment& start, const RailSegment& neighbour, float fraction, std::string_view run);

    void update();
    void toggleDirection();
    /// The run is over: the train drives on until it stands, and can then be removed.
    void finish();
    void unlockSegments();
    void layoutMarkers() const { run_.layoutIcons(); }
    void setLights(float dayFraction, float fog);

    // What it is

    bool isElectric() const { return electric_; }
    bool isBiohazard() const { return biohazard_; }
    std::span<Wagon* const> wagons() const { return wagons_; }
    SceneNode* ownerNode() const { return node_; }
    // These two are null when the leading wagon's model has no anchor for them.
    SceneNode* iconNode() const;
    SceneNode* cameraNode() const;
    const TrainRun& run() const { return run_; }
    TrainInfoView infoView() const { return TrainInfoView(*this); }

    // Where it is

    TrackPosition position() const { return head_; }
    /// How far its first bogie is from the back end of the head's segment.
    float headOffset() const { return position_; }
    /// Where to look for it: while its head is in a portal, the portal's mouth.
    Vec4 headPosition() const;
    const RailSegment* startSegment() const { return startSegment_; }
    const RailSegment* destination() const { return destination_; }
    /// Whether all of it has once been out of its entry.
    bool hasLeftStart() const { return hasLeftStart_; }
    /// Whether its camera is in the open, so that the player may follow it.
    bool isEntryClear() const;
    bool hitTest(const Vec4& centre, float radius) const;

    // What it is doing

    float speed() const { return speed_; }
    /// Held by something; passing through speed 0 is no stop.
    bool isStopped() const { return stopped_; }
    /// Stopped before track that it may never enter, unlike one that waits for a signal, switch or train.
    bool isBlocked() const;
    bool isReverseRequested() const { return reverseRequest_; }
    /// Whether a moving biohazard train was reversed within the last second.
    bool reversedRecently() const;
    /// The player may not reverse it: it is still coming out of its entry, or has finished.
    bool isLocked() const { return (head_.segment == startSegment_ && !reverseRequest_) || finished_; }
    bool isFinished() const { return finished_; }
    bool isRemovable() const { return removable_; }
    SoundState soundState() const { return soundState_; }

    // What junctions ask it

    bool mayEnter(const RailSegment& segment) const;
    /// False while the junction that it asks lies under its own body, where signals do not count.
    bool isLeavingSegment() const { return beyondBody_; }

private:
    /// How far a walk along the track has come. Distances count from the back end of the head's segment.
    struct Leg {
        TrackPosition place;
        /// Forwards, the distance to this segment's front end; backwards, to its back end.
        float reach = 0;
        int crossings = 0;
    };

    /// Where a walk ends.
    struct TrackPoint {
        TrackPosition place;
        /// From the back end of its segment.
        float distance = 0;

        Vec4 point() const;
    };

    // train.cpp
    void enterTrack();
    void computeLimits();
    void updateWagons();
    void updateCameraOffset();
    void updateHudCell();
    void announceReady();
    bool isCameraInTheOpen() const;

    // train_movement.cpp
    void move(float dt);
    void updateLookAhead();
    bool isWayClear(float headAt, float lookAhead);
    void accelerate(float dt, bool wayClear);
    void updateSoundState(bool stepAllowed);
    void setSoundState(SoundState state);
    void advanceTo(float position);
    void stop();
    bool isBlockedAhead() const;
    bool isBlockedBehind() const;
    bool reportMissingWires(const RailSegment* segment) const;
    const Junction* junctionBehind() const;

    // train_track.cpp
    std::optional<TrackPoint> walk(float distance);
    static bool cross(Leg& leg, const Junction* junction);
    bool stepForward(Leg& leg) const;
    bool stepBackward(Leg& leg);
    void placeWagons();
    void placeBodies();
    void lockTrack();
    void scoutAhead(float distance);
    const Leg* legAhead(float distance);
    void lock(RailSegment& segment);
    void lockCrossingBranches();

    LevelRules& rules_;
    SceneNode* node_ = nullptr;
    /// The leading wagon first.
    std::vector<Wagon*> wagons_;
    bool electric_ = false;
    bool biohazard_ = false;
    float maxForwardSpeed_ = 0;
    float maxBackwardSpeed_ = 0;
    float forwardAcceleration_ = 0;
    float backwardAcceleration_ = 0;
    /// From the first bogie to the last.
    float length_ = 0;
    // The track that it keeps clear beyond those bogies.
    float frontMargin_ = 0;
    float rearMargin_ = 0;

    TrackPosition head_;
    /// Of the first bogie, from the back end of its segment.
    float position_ = 0;
    Vec4 headPoint_;
    float speed_ = 0;
    float acceleration_ = 0;
    /// Twice the braking distance; negative while it moves backward.
    float lookAhead_ = 0;
    float drivenForward_ = 0;
    float drivenBackward_ = 0;
    bool reverseRequest_ = false;
    bool stopped_ = false;
    double lastBlockedTime_ = 0;
    double reverseTime_ = 0;

    SoundState soundState_ = SoundState::None;
    /// The signs of the last accelerations: the sound follows their majority.
    std::array<int, 7> accelerationHistory_{};
    std::size_t historyIndex_ = 0;

    std::vector<RailSegment*> lockedSegments_;
    const RailSegment* rearSegment_ = nullptr;
    /// Scratch space of lockTrack, kept so that a frame allocates nothing.
    std::vector<Leg> wayAhead_;
    bool beyondBody_ = true;

    RailSegment* startSegment_ = nullptr;
    const RailSegment* destination_ = nullptr;
    const RailSegment* cameraSegment_ = nullptr;
    std::string runString_;
    TrainRun run_;
    bool onTrack_ = false;
    bool hasLeftStart_ = false;
    bool hudCellReleased_ = false;
    bool readyChecked_ = false;
    bool finished_ = false;
    bool removable_ = false;
};

} // namespace ferrovane
