#pragma once

#include <string_view>

namespace ferrovane::launcher {

/// The run's last line: "ferrovane: ", why it fails and what follows from that, then the name of each of the
/// player's files that the game has not saved; before the game has started, the words given for that case.
/// Allocates nothing, so that it is said also when memory has run out.
void sayLastWords(std::string_view why, std::string_view follows = {}, std::string_view orElse = {}) noexcept;

} // namespace ferrovane::launcher
