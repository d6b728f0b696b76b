#pragma once

#include "base/text_lines.h"
#include "game/app/tutorial_script.h"
#include "game/app/tutorial_window.h"
#include "game/core/registrations.h"
#include "game/railway/tutorial_events.h"

#include <span>

namespace ferrovane {

class ObserverCamera;

/// The help that "tutorial.dat" scripts. A step opens when its opening conditions have been met, and closes
/// on its closing conditions or when the player skips it. One step is shown at a time, and others queue.
///
/// Outside init and shutdown, and without a script, it does nothing. What the conditions mean is in
/// tutorial_conditions.cpp.
class Tutorial final : private TutorialSink, private EventListener {
public:
    explicit Tutorial(const UiStringTable& strings) : window_(strings) {}

    void init();
    /// Saves the player's progress.
    void shutdown();

    /// Loading the training level starts the tutorial over.
    void onPackageLoaded(std::string_view name);
    /// Outside the training level, this turns off all steps but the few that explain later levels.
    void onLevelStart(ObserverCamera& camera);
    void onLevelEnd();
    /// Once a frame, while a level is played.
    void update();
    /// The shown step goes back to waiting: it opens again when its conditions have been met anew.
    void closeWindow();

    /// By their ids.
    std::span<const TutorialStep> steps() const { return steps_; }

private:
    using State = TutorialStep::State;

    void notify(const TutorialNotice& notice) override;
    void forgetTrain(const Train* train) override;
    void onEvent(const HostEvent& event) override;

    bool isAtWork() const { return enabled_ && !steps_.empty(); }
    void reset();
    void emptyQueue();
    void openStep(TutorialStep& step);
    void closeStep();
    void loadState();
    /// What was wrong with the file, if anything.
    TextFault readState(TextLines& lines);
    void saveState() const;

    // tutorial_conditions.cpp
    /// Gives each waiting or shown step one look at its next condition. Null looks only at polled ones.
    void examineSteps(const TutorialNotice* notice);
    bool poll(const TutorialCondition& condition, ConditionList& list);
    bool hasTimedOut(int seconds, ConditionList& list) const;
    State stateOf(int id) const;

    std::vector<TutorialStep> steps_;
    bool enabled_ = false;
    /// The state file was there but could not be read, so it is not replaced.
    bool keepsState_ = false;
    TutorialStep* shownStep_ = nullptr;
    /// The first in line first.
    std::vector<TutorialStep*> queue_;
    TutorialWindow window_;

    double startTime_ = 0;
    /// The level that was loaded last; the training level counts as "level000.pkg".
    std::string currentPackage_;
    ObserverCamera* camera_ = nullptr;
    std::optional<ListenerRegistration> listening_;
};

} // namespace ferrovane
