#pragma once

#include "packer/model/package.h"

namespace ferrovane::packer {

/// The thirteen "ms:ico_" models, which float over trains, stations and exits.
void addIconModels(Package& package, NodeId parent);

/// The beams of the headlights, which shine along +Z.
void addLightVolumes(Package& package, NodeId parent);

} // namespace ferrovane::packer
