#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane {

class Train;

struct TutorialCondition {
    /// Those that wait for a TutorialEvent have its number. The others are polled.
    enum class Type : int {
        FastSpot = 1,
        TrainOut,
        NewTrain,
        SemaphoreToGreen,
        SwitchChange,
        TrainReversed,
        OutputDataShowed,
        WrongDirectionOut,
        NoTrolleyLine,
        ProximityLock,
        TrainInStation,
        TrainRouteShowed,
        Was,
        WasNot,
        Timeout,
        WellDone,
        DelayTrains,
        EnableTrains,
        Level,
        CloseButton,
        TrainPresent,
        GameMode,
    };

    Type type{};
    int argument = 0;

    bool isPolled() const { return type >= Type::Was && type <= Type::TrainPresent; }
};

/// Conditions that are met one after another: none is looked at before those in front of it are done.
struct ConditionList {
    std::vector<TutorialCondition> conditions;
    std::size_t doneCount = 0;
    /// In the tutorial's milliseconds, while the list waits at a timeout.
    std::optional<std::int64_t> deadline;

    /// Null when all are done.
    const TutorialCondition* pending() const
    {
        return doneCount < conditions.size() ? &conditions[doneCount] : nullptr;
    }
    /// An empty list is never met.
    bool isMet() const { return !conditions.empty() && !pending(); }
    void setDone(std::size_t count)
    {
        doneCount = count;
        deadline.reset();
    }
};

struct TutorialStep {
    /// The numbers are those of the save file.
    enum class State : int { Off = -1, Waiting, Queued, Shown, Done };

    /// The id of its UI string. With "C" it names the headline, with "OK" the text after "well-done".
    std::string textKey;
    /// Below "ui/", or "none".
    std::string picture;
    bool showSpot = false;
    ConditionList open;
    ConditionList close;

    State state = State::Off;
    /// Of the last event with a train that one of its conditions waited for.
    const Train* rememberedTrain = nullptr;

    /// Back to waiting, with no condition met.
    void rewind();
};

/// The steps by their ids, up to the highest that the file names; nothing without the file.
/// Every fault is logged. A step with a faulty line is off; a faulty condition ends its list.
std::optional<std::vector<TutorialStep>> loadTutorialScript(std::string_view fileName);

} // namespace ferrovane
