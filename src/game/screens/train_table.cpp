/*
 * Keeps the HUD's train cells in a fixed array in which an empty optional is a free place. A
 * cell's index alone gives its position, so trains never shift when another one leaves. Adding,
 * finding and hit testing all work on that array.
 */
#include "game/screens/train_table.h"

#include "game/ui/element.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr std::size_t kColumns = 6;
constexpr Vec2 kFirstCorner{107, 19};
/// A cell with the gap to its neighbours.
constexpr Vec2 kSlotSize{136, 48};

Vec2 cornerOf(std::size_t cell)
{
    // Cells fill row by row: cell 8 is in row 1, column 2, with its corner at 107 + 2 * 136 = 379
    // and 19 + 48 = 67.
    const std::size_t row = cell / kColumns;
    const std::size_t column = cell % kColumns;
    return {kFirstCorner.x + kSlotSize.x * static_cast<float>(column),
            kFirstCorner.y + kSlotSize.y * static_cast<float>(row)};
}

} // namespace

TrainTable::TrainTable(UiElement& panel, const OverviewMap& map, std::string wagonset)
    : panel_(panel), map_(map), wagonset_(std::move(wagonset))
{
}

void TrainTable::addTrainToTable(Train& train)
{
    for (std::size_t tried = 0; tried < kCellCount; ++tried) {
        // The search starts after the cell given out last and wraps from 11 to 0, so a place just
        // freed is normally not reused until its turn comes.
        const std::size_t index = (nextCell_ + tried) % kCellCount;
        if (!cells_[index]) {
            cells_[index].emplace(train, panel_, cornerOf(index), map_, wagonset_);
            nextCell_ = (index + 1) % kCellCount;
            return;
        }
    }
}

void TrainTable::stopCellBlinking(const Train& train)
{
    if (auto* cell = cellOf(train))
        (*cell)->stopBlinking();
}

void TrainTable::removeTrainFromTable(const Train& train)
{
    if (auto* cell = cellOf(train))
        cell->reset();
}

void TrainTable::refreshTrainCells(float dt)
{
    for (auto& cell : cells_)
        if (cell)
            cell->update(dt);
}

TrainTable::Hit TrainTable::hitTestTrainTable(Vec2 pointer) const
{
    const Vec2 point = panel_.toLocalPosition(pointer);
    for (std::size_t index = 0; index < kCellCount; ++index) {
        const auto covers = [&, corner = cornerOf(index)](Vec2 size) {
            return UiRect{corner.x, corner.y, size.x, size.y}.contains(point);
        };
        // The slot includes the gap, the train only the cell proper: a pointer in the gap is on
        // the slot but gets no train. Slots do not overlap, so the first match is final.
        if (covers(kSlotSize))
            return {true, cells_[index] && covers(HudTrainCell::kSize) ? &cells_[index]->train() : nullptr};
    }
    return {};
}

std::optional<HudTrainCell>* TrainTable::cellOf(const Train& train)
{
    const auto found =
        std::ranges::find_if(cells_, [&](const auto& cell) { return cell && &cell->train() == &train; });
    return found != cells_.end() ? &*found : nullptr;
}

} // namespace ferrovane
