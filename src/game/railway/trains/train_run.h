#pragma once

#include "game/railway/icon_manager.h"

#include <vector>

namespace ferrovane {

class LevelRules;
class RailSegment;
class Target;
class Train;

/// A train's task: its stations in order, its countdown and its exit. It books what the train earns and
/// loses, and keeps the stack of icons above it.
class TrainRun {
public:
    static constexpr int kNoCountdown = -1;
    static constexpr std::string_view kTargetMarker = "tg";
    static constexpr std::string_view kCountdownMarker = "tm";

    TrainRun(Train& train, LevelRules& rules) : train_(train), rules_(rules) {}

    /// Words such as "rail7 tg1 tm300": the exit, stations by name, and a countdown in seconds.
    void parse(std::string_view run);
    void update();
    /// Drops what is left of the task, with its icons, at no cost.
    void clear();
    /// The rules of the portals.
    bool mayEnter(const RailSegment& segment) const;
    void layoutIcons() const;

    int remaining() const { return remaining_; }
    /// The station where it must stop next, or null.
    const Target* firstTarget() const { return targets_.empty() ? nullptr : targets_.front().target; }
    Colour32 exitColour() const { return exitColour_; }

private:
    /// Added to the train's address, these give its icons their keys.
    enum IconSlot : IconKey { kExitIcon, kTensIcon, kUnitsIcon, kBiohazardIcon, kFirstTargetIcon = 10 };

    struct Stop {
        Target* target = nullptr;
        IconKey icon = 0;
    };

    void addTarget(std::string_view name);
    void setCountdown(int seconds);
    void endCountdown();
    void setExit(const RailSegment* segment);

    void updateCountdown();
    void checkTarget();
    void checkBiohazard();
    void checkExit();
    void onCountdownExpired();
    void onTargetDone();
    void onExitDone();
    void playSound(std::string_view name) const;
    void playTaskSound(std::string_view name) const;

    IconKey iconKey(IconKey slot) const { return iconKeyOf(&train_) + slot; }
    void createIcon(IconKey key, IconType type, Colour32 colour = kWhite) const;
    void removeIcon(IconSlot slot) const { IconManager::instance().removeIcon(iconKey(slot)); }
    bool showsTens() const { return remaining_ >= 10; }

    Train& train_;
    LevelRules& rules_;
    std::vector<Stop> targets_;
    /// Null once the train has left.
    const RailSegment* exitSegment_ = nullptr;
    Colour32 exitColour_;
    int deadline_ = kNoCountdown;
    int remaining_ = kNoCountdown;
    float countdownStart_ = 0;
    /// Whether the next stop of a biohazard train is punished.
    bool biohazardArmed_ = true;
};

} // namespace ferrovane
