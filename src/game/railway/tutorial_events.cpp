/*
 * Passes railway notices to one registered sink through a plain pointer, which its owner must
 * reset before the sink is destroyed.
 */
#include "game/railway/tutorial_events.h"

namespace ferrovane {
namespace {

TutorialSink* tutorialSink = nullptr;

} // namespace

void setTutorialSink(TutorialSink* sink)
{
    tutorialSink = sink;
}

void notifyTutorial(const TutorialNotice& notice)
{
    if (tutorialSink)
        tutorialSink->notify(notice);
}

void notifyTrainGone(const Train* train)
{
    if (tutorialSink)
        tutorialSink->forgetTrain(train);
}

} // namespace ferrovane
