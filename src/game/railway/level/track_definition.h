#pragma once

#include <string>

namespace ferrovane {

class LevelRules;

/// Reads a level's ".dat" file into the rules. It names segments, so the track graph must stand.
/// A line that cannot be used is skipped and logged. A corrupt file is read too, but ends the module.
void readTrackDefinition(const std::string& fileName, LevelRules& rules);

} // namespace ferrovane
