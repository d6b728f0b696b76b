#pragma once

#include "game/core/nodes.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/level_hud.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/trains/train.h"
#include "game/railway/tutorial_events.h"
#include "support/test_host.h"

#include <functional>

namespace ferrovane::test {

/// Keeps what the railway tells the game screen and the tutorial.
struct Onlooker final : LevelHud, TutorialSink {
    /// Points and seconds.
    std::vector<std::pair<int, int>> popups;
    /// The trains in the table, and whether their cells blink.
    std::map<const Train*, bool> cells;
    int menuRequests = 0;
    std::optional<Matrix4> cameraPose;
    /// Hands the pose on, as the game screen does to its camera.
    std::function<void(const Matrix4&)> poseTaker;
    std::map<TutorialEvent, int> events;
    TutorialNotice lastNotice;
    int forgottenTrains = 0;

    void showScoreDelta(int points, int seconds) override { popups.emplace_back(points, seconds); }
    void addTrainToTable(Train& train) override { cells[&train] = true; }
    void stopCellBlinking(Train& train) override { cells[&train] = false; }
    void removeTrainFromTable(Train& train) override { cells.erase(&train); }
    bool isMouseOverTrainTable() const override { return false; }
    void requestGameMenu() override { ++menuRequests; }
    void setCameraPose(const Matrix4& pose) override
    {
        cameraPose = pose;
        if (poseTaker)
            poseTaker(pose);
    }
    void notify(const TutorialNotice& notice) override { ++events[(lastNotice = notice).event]; }
    void forgetTrain(const Train* /*train*/) override { ++forgottenTrains; }
};

/// A level built in code, on flat ground; places are given as x and z in metres. Each frame is an
/// updateLevel.
///
/// Its vehicles are 14 m long, with 10 m between the bogies and 2 m beyond each. The motors "diesel",
/// "electric", "steam" and "hazard" do 60 km/h forward and 30 back, at 2 and 1 m/s²; "coach" has none.
/// A level's file may ask for the trains "local" (diesel coach), "shunter" (diesel) and "tram" (electric).
class Layout : public TestHost {
public:
    Layout();
    ~Layout();

    Onlooker onlooker;
    LevelRules& rules = LevelRules::instance();
    RailNetwork& network = RailNetwork::instance();

    // Building

    /// Clears the world, and puts the train package into it.
    void startOver();
    RailSegment& addRail(std::string_view name, Vec2 from, Vec2 to);
    /// Segments one after another along +X, with their lengths.
    void addLine(Vec2 start, std::initializer_list<std::pair<std::string_view, float>> segments);
    /// Such as "sem1|rail1|rail2". Its lamps are "lt:red" and "lt:green" below the node that is answered.
    SceneNode& addSignal(std::string_view name);
    /// Its file is the standard lengths, and then these lines.
    SceneNode& addVehicle(const std::string& name, const std::string& lines);
    /// Writes the track definition file, and loads the level.
    void load(std::string_view definition, SpawnMode mode = SpawnMode::FreeRun);

    // Playing

    Train& spawn(std::string_view composition, std::string_view entry, std::string_view run);
    void clickSwitch(std::string_view name);
    void clickSignal(std::string_view key);
    /// Until the train has moved, and stands again. False when that takes over two minutes.
    bool runUntilStopped(const Train& train);
    /// Until no train is left; likewise.
    bool runUntilEmpty();

    // Looking

    RailSegment& segment(std::string_view name) const;
    /// The names of the segments that pass the test, in the order of their creation, a blank between.
    std::string segmentsThat(bool (RailSegment::*test)() const) const;
    /// The segments on which the train's bogies are seen to stand, but for those that are close to a joint.
    std::vector<const RailSegment*> segmentsUnder(const Train& train) const;
    /// Whether the light of that node, at or below the root, is on.
    bool isLit(std::string_view name, const SceneNode& root) const;

private:
    void addTrainPackage();
    void addIconModel(const std::string& name);

    SceneNode* lokoRoot_ = nullptr;
    std::vector<RailSegment*> rails_;
};

/// Where a wagon's front bogie is, in metres along X.
float wagonX(const Train& train, int index = 0);

/// Every node of that name at or below the root.
std::vector<SceneNode*> nodesNamed(std::string_view name, SceneNode& root = worldRoot());

} // namespace ferrovane::test
