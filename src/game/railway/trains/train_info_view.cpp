/*
 * Passes each question on to the train or its run and stores no answer, so the values are those of
 * the moment of the call. The view holds just a reference, so it must not outlive its train.
 */
#include "game/railway/trains/train_info_view.h"

#include "game/railway/track/target.h"
#include "game/railway/trains/train.h"
#include "game/railway/trains/wagon.h"

namespace ferrovane {

int TrainInfoView::countdownRemaining() const
{
    return train_.run().remaining();
}

bool TrainInfoView::hasTargets() const
{
    return train_.run().firstTarget() != nullptr;
}

std::optional<Colour32> TrainInfoView::firstTargetColour() const
{
    const Target* target = train_.run().firstTarget();
    // No station left gives no colour, in step with hasTargets().
    return target ? std::optional(target->colour()) : std::nullopt;
}

bool TrainInfoView::isStopped() const
{
    return train_.isStopped();
}

bool TrainInfoView::isElectric() const
{
    return train_.isElectric();
}

bool TrainInfoView::isBiohazard() const
{
    return train_.isBiohazard();
}

bool TrainInfoView::isBlocked() const
{
    return train_.isBlocked();
}

Colour32 TrainInfoView::exitColour() const
{
    return train_.run().exitColour();
}

std::string_view TrainInfoView::firstWagonName() const
{
    // Needs at least one wagon, since front() of an empty span is undefined.
    return train_.wagons().front()->name();
}

} // namespace ferrovane
