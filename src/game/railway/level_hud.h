#pragma once

#include "base/matrix.h"

namespace ferrovane {

class Train;

/// The screen on which a level is played, as the railway and the observer camera see it.
/// The intro scene behind the menus has none.
class LevelHud {
public:
    /// The accounts have changed by this much already. Either number may be 0.
    virtual void showScoreDelta(int points, int seconds) = 0;
    virtual void addTrainToTable(Train& train) = 0;
    // These two also come for a train that found no cell.
    /// The train's head has left its entry.
    virtual void stopCellBlinking(Train& train) = 0;
    /// The train has reached its exit, and will soon be deleted.
    virtual void removeTrainFromTable(Train& train) = 0;
    /// Over a cell's slot, with or without a train in it.
    virtual bool isMouseOverTrainTable() const = 0;
    /// Opens the in-game menu, as Escape does.
    virtual void requestGameMenu() = 0;
    /// The view leaves a train's camera: the free camera takes over from this world matrix.
    virtual void setCameraPose(const Matrix4& pose) = 0;

protected:
    ~LevelHud() = default;
};

} // namespace ferrovane
