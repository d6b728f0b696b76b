#pragma once

#include "base/colour.h"

#include <optional>
#include <string_view>

namespace ferrovane {

class Train;

/// What the HUD's table shows of a train.
class TrainInfoView {
public:
    explicit TrainInfoView(const Train& train) : train_(train) {}

    /// In seconds; -1 without a countdown.
    int countdownRemaining() const;
    bool hasTargets() const;
    /// Of the station where it must stop next.
    std::optional<Colour32> firstTargetColour() const;
    bool isStopped() const;
    bool isElectric() const;
    bool isBiohazard() const;
    bool isBlocked() const;
    Colour32 exitColour() const;
    std::string_view firstWagonName() const;

private:
    const Train& train_;
};

} // namespace ferrovane
