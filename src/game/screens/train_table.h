#pragma once

#include "game/screens/hud_train_cell.h"

#include <array>
#include <string>

namespace ferrovane {

/// The HUD's two rows of cells, one for each train on the track.
class TrainTable {
public:
    struct Hit {
        /// Over the place of a cell, whether it shows a train or not.
        bool onSlot = false;
        Train* train = nullptr;
    };

    TrainTable(UiElement& panel, const OverviewMap& map, std::string wagonset);

    /// Cells are given out in turn. When all are taken, the train runs without one.
    void addTrainToTable(Train& train);
    // These two pass over a train that has no cell.
    void stopCellBlinking(const Train& train);
    void removeTrainFromTable(const Train& train);

    /// After dt seconds.
    void refreshTrainCells(float dt);
    /// What lies under a point of the UI.
    Hit hitTestTrainTable(Vec2 pointer) const;

private:
    static constexpr std::size_t kCellCount = 12;

    /// Null when the train has none.
    std::optional<HudTrainCell>* cellOf(const Train& train);

    UiElement& panel_;
    const OverviewMap& map_;
    std::string wagonset_;
    std::array<std::optional<HudTrainCell>, kCellCount> cells_;
    std::size_t nextCell_ = 0;
};

} // namespace ferrovane
