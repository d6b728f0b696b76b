#pragma once

#include "base/colour.h"

#include <optional>
#include <string_view>

namespace ferrovane {

class OverviewMap;
class Train;
class UiElement;
class UiImage;
class UiLabel;

/// One train in the HUD's table, and its marker on the map. Its widgets come and go with it.
class HudTrainCell {
public:
    static constexpr Vec2 kSize{130, 43};

    /// At that corner within the panel. It blinks until it is told to stop.
    HudTrainCell(Train& train, UiElement& panel, Vec2 corner, const OverviewMap& map,
                 std::string_view wagonset);
    ~HudTrainCell();
    HudTrainCell(const HudTrainCell&) = delete;
    HudTrainCell& operator=(const HudTrainCell&) = delete;

    Train& train() const { return train_; }
    void stopBlinking() { blinking_ = false; }
    /// After dt seconds.
    void update(float dt);

private:
    /// Where the train has to go, and by when.
    struct Task {
        Colour32 exitColour = kWhite;
        std::optional<Colour32> targetColour;
        /// Negative without a countdown.
        int countdown = 0;
    };

    Task task() const;
    void blink(float dt);
    void showState();

    Train& train_;
    const OverviewMap& map_;
    bool blinking_ = true;
    /// False in the dark part of a blink.
    bool lit_ = true;
    float blinkTimer_ = 0;

    // Each lies in front of those before it.
    UiImage& backgroundImage_;
    UiImage& mapMarker_;
    UiImage& typeImage_;
    UiImage& stationImage_;
    UiImage& stateImage_;
    UiLabel& countdownLabel_;
};

} // namespace ferrovane
