#pragma once

#include "game/core/collision.h"
#include "game/railway/by_name.h"

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace ferrovane {

class Crossing;
class Junction;
class LevelHud;
class RailSegment;
class SceneNode;
class Semaphore;
class Switch;
class Train;

/// The railway of the running level, and what the player does to it. The engine owns all that it lists.
class RailNetwork {
public:
    static RailNetwork& instance();

    /// Forgets the level. It must come before the scene is released.
    void reset();
    /// Makes the track graph, with its switches, semaphores and crossings, out of the loaded scene.
    void build();
    void update();

    void setHud(LevelHud* hud) { hud_ = hud; }
    LevelHud* hud() const { return hud_; }
    /// Of every segment's overlay.
    void setTrackAlpha(float alpha);
    float trackAlpha() const { return trackAlpha_; }

    // The track. What is not found is null.

    RailSegment* findSegment(std::string_view name) const { return findByName(segments_, name); }
    /// By its wildcard, such as "vyh3_pth*".
    Switch* findSwitch(std::string_view wildcard) const { return findByName(switches_, wildcard); }
    /// By its key, such as "sem4".
    Semaphore* findSemaphore(std::string_view key) const { return findByName(semaphores_, key); }
    /// In the order of their creation.
    std::span<Junction* const> junctions() const { return junctions_; }

    // The trains

    /// Puts a train on the entry, at that fraction of its length and facing the neighbour, for one point.
    /// False, at no cost, for an unknown segment or a composition that cannot run.
    bool spawnTrain(std::string_view entryName, std::string_view composition, std::string_view neighbourName,
                    float fraction, std::string_view run);
    /// The oldest first.
    std::span<Train* const> trains() const { return trains_; }
    int trainCount() const { return static_cast<int>(trains_.size()); }
    /// Without those that have reached their exit.
    int activeTrainCount() const;
    /// The day's fraction is -1 while the day cycle is off.
    void setTrainLights(float dayFraction, float fogFactor);
    /// The push that lifts the camera over a train in its way; nothing when there is none.
    std::optional<Vec4> collideCameraWithTrains(const Sweep& sweep) const;

    // The player's actions

    void onSwitchClicked(Switch& points);
    void onSemaphoreClicked(Semaphore& semaphore);
    void onTrainClicked(Train& train);
    /// Highlights the train's route. The selected train again, or null, clears the selection.
    void selectTrain(Train* train, bool notify);
    Train* selectedTrain() const { return selectedTrain_; }
    /// Puts the view into the train's camera, if that is in the open. Null gives it back to the free camera.
    void followTrain(Train* train);
    /// Goes on to the next train that can be followed, while one is.
    void followNextTrain(bool previous);
    Train* followedTrain() const { return followedTrain_; }

private:
    RailNetwork() = default;

    void registerSegments();
    void createSwitches();
    void linkSegments();
    void createJunction(RailSegment& first, RailSegment& second);
    void selectFirstBranches();
    void registerSemaphore(SceneNode& node);
    void registerCrossing(SceneNode& node);

    bool acceptComposition(std::string_view composition);
    void addTrain(Train& train, std::string_view run);
    void removeFinishedTrains();
    void refreshTrainMarkers();
    void redrawRoute();
    /// Keeps the route from reaching back behind the selected train's head as that moves along its segment.
    void keepRouteAtHead();
    void stopFollowing();

    ByName<RailSegment> segments_;
    std::vector<Junction*> junctions_;
    ByName<Switch> switches_;
    ByName<Semaphore> semaphores_;
    ByName<Crossing> crossings_;
    std::vector<Train*> trains_;
    /// The compositions that the log has complained about.
    std::set<std::string, std::less<>> refusedCompositions_;

    std::vector<RailSegment*> route_;
    /// The branches of points, set against the selected train, at which its route ends.
    std::vector<RailSegment*> routeBarriers_;
    Train* selectedTrain_ = nullptr;
    // Where the selected train was when its route was drawn.
    const RailSegment* selectedSegment_ = nullptr;
    float selectedHeadOffset_ = 0;
    Train* followedTrain_ = nullptr;
    LevelHud* hud_ = nullptr;
    float trackAlpha_ = 1;
};

} // namespace ferrovane
