#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ferrovane {

// The player's own files, the only files of the user's folder. Their names are spelled here alone, for the
// game, the engine and the packer.

/// The settings and the scores carry the account's name in front of these.
inline constexpr std::string_view kSettingsSuffix = "_settings.dat";
inline constexpr std::string_view kScoresSuffix = "_scores.dat";
/// Which lessons of the tutorial are done.
inline constexpr std::string_view kTutorialStateFile = "tutorial.save";
/// The engine's own: the mouse's sensitivity and direction.
inline constexpr std::string_view kEngineSettingsFile = "engine.cfg";
/// What the copy of a damaged file adds to its name. The first copy is "NAME.bad", later ones "NAME.2.bad",
/// "NAME.3.bad" and so on, so that no copy ever takes an earlier one's place.
inline constexpr std::string_view kSetAsideSuffix = ".bad";

/// What a draft adds to the name of the file that it is to replace: "NAME.PID.new", with the number of the
/// process that writes it, so that two programs that save one file at once never take each other's draft.
inline constexpr std::string_view kDraftSuffix = ".new";

/// The account that runs the program, as the system tells it.
struct Account {
    /// Empty when the system has no name for the account.
    std::string name;
    /// Why the system could not be asked, when it could not; the name is then unknown.
    std::string fault;
};

/// Asks the system anew each time, and a directory service may answer one question and fail the next: a
/// program asks once for all of its files.
Account lookUpAccount();

/// The bare name of one of a player's own files: the account's name, or "ui" without one, and the suffix.
/// Whatever the account is called, the name holds no folder.
std::string userFileName(std::string_view suffix, std::string user);

/// The four files that a game saves at its end, in the order in which it saves them: the tutorial's state,
/// the scores, the settings and the engine's own.
std::array<std::string, 4> savedFileNames(std::string user);

/// The name of the nth copy of a damaged file, counting from 1.
std::string setAsideName(std::string_view name, int copy);

/// The name of the draft that this process writes to replace the file: the file's path with the suffix.
std::string draftName(std::string_view file);

/// The process that writes a draft of that file, when an entry of its folder is one: 0 for a draft of an
/// older game, which named it "NAME.new". Nothing here allocates.
std::optional<pid_t> draftOwner(std::string_view entry, std::string_view file) noexcept;

/// Whether a relative name is one of the player's own files: the settings, the scores and the tutorial's
/// state of the game, the engine's own settings, and the copies of damaged ones. Such a file has no folder in
/// its name.
bool isPlayersFile(std::string_view name);

/// The number by which the player's settings name a level ("level001.pkg").
std::uint32_t levelNameHash(std::string_view packageName);

} // namespace ferrovane
