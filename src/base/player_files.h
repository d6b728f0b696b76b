#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrovane {

/// The bare name of one of a player's own files: the account's name, or "ui" without one, and the suffix.
/// Whatever the account is called, the name holds no folder.
std::string userFileName(std::string_view suffix, std::string user);

/// The number by which the player's settings name a level ("level001.pkg").
std::uint32_t levelNameHash(std::string_view packageName);

} // namespace ferrovane
