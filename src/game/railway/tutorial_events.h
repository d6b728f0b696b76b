#pragma once

namespace ferrovane {

class Semaphore;
class Train;

/// The numbers are those of the tutorial's conditions.
enum class TutorialEvent : int {
    FastSpot = 1, ///< the camera's flight has arrived
    TrainOut = 2,
    NewTrain = 3,
    SemaphoreToGreen = 4,
    SwitchChange = 5,
    TrainReversed = 6,
    OutputDataShowed = 7,  ///< nobody sends it
    WrongDirectionOut = 8, ///< in every frame while it lasts
    NoTrolleyLine = 9,
    ProximityLock = 10, ///< a switch under a train was clicked
    TrainInStation = 11,
    TrainRouteShowed = 12,
    GameMode = 22, ///< a level with a HUD has been loaded
};

/// The bits that describe a new train.
enum TrainKind : int { kAnyTrain = 1, kCountdownTrain = 2, kStoppingTrain = 4, kBiohazardTrain = 8 };

struct TutorialNotice {
    TutorialEvent event{};
    /// With TrainOut, NewTrain, WrongDirectionOut, NoTrolleyLine and TrainInStation.
    const Train* train = nullptr;
    /// With SemaphoreToGreen.
    const Semaphore* semaphore = nullptr;
    /// The TrainKind bits with NewTrain, the SpawnMode with GameMode.
    int value = 0;
};

class TutorialSink {
public:
    virtual void notify(const TutorialNotice& notice) = 0;
    /// The train goes, by itself or with its level. Compare the pointer, and do not follow it.
    virtual void forgetTrain(const Train* train) = 0;

protected:
    ~TutorialSink() = default;
};

/// There is one sink at most. Null takes it away; without one, nobody is told anything.
void setTutorialSink(TutorialSink* sink);

void notifyTutorial(const TutorialNotice& notice);
void notifyTrainGone(const Train* train);

} // namespace ferrovane
