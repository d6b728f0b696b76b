#pragma once

#include "packer/layout/track_definition.h"

namespace ferrovane::packer {

/// Refuses a run that has no train, or that one of its trains could not complete with the track to itself.
void checkRuns(const Layout& layout, const TrackDefinition& definition);

} // namespace ferrovane::packer
