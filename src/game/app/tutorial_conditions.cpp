// When the tutorial's conditions are met, and what some of them do.

#include "base/format.h"
#include "game/app/tutorial.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/trains/train.h"

namespace ferrovane {
namespace {

using Type = TutorialCondition::Type;

// The highest delay that counts. An argument outside 1 to 999 adds nothing, though the condition
// is still met.
constexpr int kLongestDelay = 999;

/// Whether the event meets the condition. The step remembers the train of an event of the awaited kind even
/// when it does not.
bool accept(const TutorialNotice& notice, const TutorialCondition& condition, TutorialStep& step)
{
    if (static_cast<int>(notice.event) != static_cast<int>(condition.type))
        return false;
    // This comes before the tests below, so a notice that fails them still changes the remembered
    // train.
    if (notice.train)
        step.rememberedTrain = notice.train;

    switch (notice.event) {
    case TutorialEvent::NewTrain:
        // The argument is a mask of bits: 6 accepts a value of 2 or of 4, and 0 accepts none.
        return (notice.value & condition.argument) != 0;
    case TutorialEvent::SemaphoreToGreen:
        // The train may come from an earlier notice to this step. While none is remembered, the
        // condition is not met.
        return step.rememberedTrain && notice.semaphore->guards(step.rememberedTrain->position().segment);
    case TutorialEvent::GameMode:
        return notice.value == condition.argument;
    default:
        return true;
    }
}

} // namespace

void Tutorial::examineSteps(const TutorialNotice* notice)
{
    for (TutorialStep& step : steps_) {
        if (step.state != State::Waiting && step.state != State::Shown)
            continue;
        ConditionList& list = step.state == State::Waiting ? step.open : step.close;
        const TutorialCondition* condition = list.pending();
        if (!condition)
            continue;
        // One call takes a list forward by one condition at most. With "was:3 timeout:5", the
        // timeout gets its first look in a later call than the one that met "was:3".
        if (condition->isPolled() ? poll(*condition, list) : notice && accept(*notice, *condition, step))
            list.setDone(list.doneCount + 1);
    }
}

bool Tutorial::poll(const TutorialCondition& condition, ConditionList& list)
{
    const int argument = condition.argument;
    switch (condition.type) {
    case Type::Was:
        return stateOf(argument) == State::Done;
    case Type::WasNot:
        // Off, Waiting and Queued come before Shown in the enum, so a step that is off, or an id
        // that no step has, passes as well.
        return stateOf(argument) < State::Shown;
    case Type::Timeout:
        return hasTimedOut(argument, list);
    case Type::Level:
        return currentPackage_ == formatString("level%03d.pkg", argument);
    case Type::TrainPresent:
        return (RailNetwork::instance().trainCount() > 0) == (argument != 0);

    // These three are actions, and are met as soon as their turn comes.
    case Type::WellDone:
        // The shown step need not be the one whose list holds this condition: in an opening list,
        // it changes the text of whichever step is on screen.
        if (shownStep_)
            window_.showWellDone(*shownStep_);
        return true;
    case Type::DelayTrains:
        if (argument >= 1 && argument <= kLongestDelay)
            LevelRules::instance().spawnOffset += argument;
        return true;
    case Type::EnableTrains:
        // 0 sets the tutorial's pause and 1 lifts it.
        if (argument == 0 || argument == 1)
            LevelRules::instance().setSpawnPause(LevelRules::kTutorialPause, argument == 0);
        return true;

    default: // "close-btn" leaves it to the skip button
        return false;
    }
}

bool Tutorial::hasTimedOut(int seconds, ConditionList& list) const
{
    const auto now = static_cast<std::int64_t>((host().timer().now() - startTime_) * 1000);
    // The time runs from the first look, not from the opening of the step: "timeout:5" first
    // looked at 12000 is met from 17000 on. setDone clears the deadline, so a second timeout in
    // the list starts afresh.
    if (!list.deadline)
        list.deadline = now + std::int64_t{seconds} * 1000;
    return now >= *list.deadline;
}

Tutorial::State Tutorial::stateOf(int id) const
{
    return id >= 0 && id < std::ssize(steps_) ? steps_[id].state : State::Off;
}

} // namespace ferrovane
