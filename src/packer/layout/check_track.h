#pragma once

#include "packer/layout/layout.h"

namespace ferrovane::packer {

class Ground;

/// Refuses segments that are too short or too sharply curved, ends that do not meet, and tracks on which
/// trains would run through each other.
void checkTrack(const Layout& layout);

/// Refuses open track that is buried, hangs in the air or runs through a building, hidden track that shows,
/// and a building that stands off the board.
void checkClearances(const Layout& layout, const Ground& ground);

} // namespace ferrovane::packer
