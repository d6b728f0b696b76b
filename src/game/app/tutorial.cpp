#include "game/app/tutorial.h"

#include "base/format.h"
#include "game/app/observer_camera.h"
#include "game/app/words.h"
#include "game/core/file.h"
#include "game/core/log.h"
#include "game/core/user_files.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/trains/train.h"

#include <utility>
#include <vector>

namespace ferrovane {
namespace {

constexpr std::string_view kScriptFile = "tutorial.dat";
constexpr std::size_t kStateLineBufferSize = 128;
constexpr std::string_view kTrainingLevel = "level000.pkg";
constexpr std::size_t kLongestQueue = 8;
// The steps that stay on in every level.
constexpr std::size_t kFirstLastingStep = 17;
constexpr std::size_t kLastLastingStep = 19;

/// Only "off" and "done" outlast the game. Any other step starts out waiting.
TutorialStep::State lastingState(TutorialStep::State state)
{
    using enum TutorialStep::State;
    return state == Off || state == Done ? state : Waiting;
}

} // namespace

void Tutorial::init()
{
    listening_.emplace(static_cast<EventListener&>(*this), EventFilter{.keys = true, .widgets = true});
    setTutorialSink(this);
    startTime_ = host().timer().now();
    enabled_ = true;
    if (auto steps = loadTutorialScript(kScriptFile)) {
        steps_ = std::move(*steps);
        loadState();
        logMessage(LogKind::Message, "I/TKV tutorial: script and state loaded");
    }
}

void Tutorial::shutdown()
{
    onLevelEnd();
    listening_.reset();
    setTutorialSink(nullptr);
    saveState();
    queue_.clear(); // it names steps that go now
    steps_.clear();
    enabled_ = false;
}

// Levels

void Tutorial::onPackageLoaded(std::string_view name)
{
    if (name == "training.pkg")
        name = kTrainingLevel;
    if (name.find("level") != std::string_view::npos)
        currentPackage_ = name;
    if (name == kTrainingLevel)
        reset();
}

void Tutorial::reset()
{
    for (TutorialStep& step : steps_)
        step.rewind();
    closeStep();
    emptyQueue();
}

void Tutorial::onLevelStart(ObserverCamera& camera)
{
    camera_ = &camera;
    if (currentPackage_ == kTrainingLevel)
        return;
    emptyQueue();
    for (std::size_t id = 0; id < steps_.size(); ++id)
        if (id < kFirstLastingStep || id > kLastLastingStep)
            steps_[id].state = State::Off;
}

// The queue waits for the next level's start, which empties it.
void Tutorial::onLevelEnd()
{
    closeWindow();
    camera_ = nullptr;
}

// Steps

void Tutorial::notify(const TutorialNotice& notice)
{
    if (isAtWork() && LevelRules::instance().spawnMode != SpawnMode::NewFreeRun)
        examineSteps(&notice);
}

void Tutorial::forgetTrain(const Train* train)
{
    for (TutorialStep& step : steps_)
        if (step.rememberedTrain == train)
            step.rememberedTrain = nullptr;
}

// A window that waits, hidden, for the next step goes once the tutorial has stopped.
void Tutorial::update()
{
    if (!isAtWork()) {
        window_.destroy();
        return;
    }

    examineSteps(nullptr);
    for (TutorialStep& step : steps_) {
        if (step.state == State::Waiting && step.open.isMet())
            openStep(step);
        if (step.state == State::Shown && step.close.isMet())
            closeStep();
    }
    if (!shownStep_ && !queue_.empty()) {
        openStep(*queue_.front());
        queue_.erase(queue_.begin());
    }
}

// A step that finds the queue full stays waiting, and tries again in the next frame.
void Tutorial::openStep(TutorialStep& step)
{
    if (!shownStep_) {
        shownStep_ = &step;
        step.state = State::Shown;
        window_.show(step);
    } else if (queue_.size() < kLongestQueue) {
        queue_.push_back(&step);
        step.state = State::Queued;
    }
}

// The window's own button may have asked for this, so the window lasts until the next update.
void Tutorial::closeStep()
{
    if (shownStep_)
        std::exchange(shownStep_, nullptr)->state = State::Done;
    window_.hide();
}

void Tutorial::closeWindow()
{
    if (shownStep_)
        std::exchange(shownStep_, nullptr)->rewind();
    window_.destroy();
}

void Tutorial::emptyQueue()
{
    for (TutorialStep* step : std::exchange(queue_, {}))
        step->rewind();
}

void Tutorial::onEvent(const HostEvent& event)
{
    switch (window_.choiceOf(event)) {
    case TutorialWindow::Choice::SkipAll:
        enabled_ = false;
        LevelRules::instance().setSpawnPause(LevelRules::kTutorialPause, false);
        [[fallthrough]];
    case TutorialWindow::Choice::Skip:
        closeStep();
        break;
    case TutorialWindow::Choice::Spot:
        if (camera_ && shownStep_ && shownStep_->rememberedTrain)
            camera_->flyTo(shownStep_->rememberedTrain->headPosition());
        break;
    case TutorialWindow::Choice::None:
        break;
    }
}

// The save file: whether the tutorial is on, and then a line of id and state for each step.

void Tutorial::loadState()
{
    // Until the whole file was read, it stays: a fault on the way must not save less of it.
    keepsState_ = true;
    const std::string name(kTutorialStateFile);
    TextFault fault = TextFault::None;
    {
        const File file(name);
        const bool mayReplace =
            mayReplacePlayersFile(static_cast<bool>(file), name, "tutorial state", "progress");
        if (steps_.empty() || !file) {
            keepsState_ = !mayReplace;
            return;
        }
        TextLines lines = file.textLines(kStateLineBufferSize - 1);
        fault = readState(lines);
    }
    keepsState_ = fault != TextFault::None &&
                  !setAsideDamagedFile(name, "tutorial state", describeTextFault(fault), "progress");
}

TextFault Tutorial::readState(TextLines& lines)
{
    const std::optional<std::u16string> first = lines.next();
    enabled_ = !first.value_or(u"").starts_with(u'0');
    if (first && *first != u"0" && *first != u"1")
        lines.markMalformed();
    while (const auto line = lines.next()) {
        const std::string text = narrowString(*line);
        Words words(text);
        const std::string_view idWord = words.next();
        if (idWord.empty())
            continue;
        const std::optional<int> id = parseStrictInt(idWord);
        const std::optional<int> state = parseStrictInt(words.next());
        // A step that the script no longer has is passed over: the script may have changed.
        if (!id || !state || !words.next().empty())
            lines.markMalformed();
        else if (*id >= 0 && *id < std::ssize(steps_))
            steps_[*id].state = lastingState(static_cast<State>(*state));
    }
    return lines.fault();
}

void Tutorial::saveState() const
{
    if (steps_.empty() || keepsState_)
        return;
    // All is made before the draft is opened: a fault on the way leaves the old file as it was.
    std::vector<std::string> lines{enabled_ ? "1" : "0"};
    lines.reserve(steps_.size() + 1);
    for (std::size_t id = 0; id < steps_.size(); ++id)
        lines.push_back(formatString("%zu %d", id, static_cast<int>(lastingState(steps_[id].state))));

    File file(kTutorialStateFile, FileMode::Write);
    if (!file)
        return;
    for (const std::string& line : lines)
        file->writeLine(line);
    file.commit();
}

} // namespace ferrovane
