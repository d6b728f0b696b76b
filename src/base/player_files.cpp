/*
 * Finds the account's name and derives from it the names of the files that belong to a player,
 * then recognises such names again. The functions that build a name and those that take one apart
 * share the suffixes of the header, so the two sides must change together. Apart from the account
 * and the process number, which come from the system, the results depend on the arguments alone.
 */
#include "base/player_files.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace ferrovane {

Account lookUpAccount()
{
    // Far more than any account's entry needs.
    constexpr std::size_t kLargestEntry = 1 << 20;
    // The system may answer -1 when it has no suggestion, hence the fallback size.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // ERANGE means that the buffer is too small for the entry. From 1024 bytes, ten doublings
    // reach the limit; an ERANGE at that size ends the loop and is reported as a fault below.
    while ((error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < kLargestEntry)
        buffer.resize(buffer.size() * 2);
    // The entry's strings lie in the buffer, so the name is copied out before the buffer goes.
    if (found)
        return {.name = found->pw_name ? found->pw_name : ""};
    // These say that the system knows no name for the account, not that it could not be asked.
    if (error == 0 || error == ENOENT || error == ESRCH || error == EBADF || error == EPERM)
        return {};
    return {.fault = std::strerror(error)};
}

std::string userFileName(std::string_view suffix, std::string user)
{
    // A file name has 255 bytes, and the suffixes need their share of them. The cut goes between two
    // characters, not through the bytes of one: a UTF-8 character has at most three that continue it.
    constexpr std::size_t kLongestUser = 200;
    constexpr std::size_t kMostContinuing = 3;
    const auto continues = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    // The byte at the cut is the first one dropped. If it continues a character, the cut moves
    // back to that character's lead: with three bytes at 199 to 201, it goes from 200 to 199.
    std::size_t cut = std::min(user.size(), kLongestUser);
    for (std::size_t back = 0; cut < user.size() && back < kMostContinuing && continues(user[cut]); ++back)
        --cut;
    user.resize(cut);
    std::ranges::replace_if(
        user, [](char c) { return c == '/' || c == '\\'; }, '_');
    return (user.empty() ? "ui" : user).append(suffix);
}

std::array<std::string, 4> savedFileNames(std::string user)
{
    return {std::string(kTutorialStateFile), userFileName(kScoresSuffix, user),
            userFileName(kSettingsSuffix, user), std::string(kEngineSettingsFile)};
}

std::string setAsideName(std::string_view name, int copy)
{
    std::string copied(name);
    if (copy > 1)
        copied += '.' + std::to_string(copy);
    return copied.append(kSetAsideSuffix);
}

std::string draftName(std::string_view file)
{
    return std::string(file).append(".").append(std::to_string(::getpid())).append(kDraftSuffix);
}

std::optional<pid_t> draftOwner(std::string_view entry, std::string_view file) noexcept
{
    // The length test keeps the file's name and the suffix from sharing bytes: for the file
    // "x.new", the entry "x.new" passes the first two tests, and the subtraction below would wrap.
    if (!entry.starts_with(file) || !entry.ends_with(kDraftSuffix) ||
        entry.size() < file.size() + kDraftSuffix.size())
        return std::nullopt;
    std::string_view middle = entry.substr(file.size(), entry.size() - file.size() - kDraftSuffix.size());
    if (middle.empty())
        return 0;
    if (!middle.starts_with('.'))
        return std::nullopt;
    middle.remove_prefix(1);
    pid_t owner = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), owner);
    // The number must fill the whole middle, so "x.12.new" gives 12 and "x.12a.new" nothing. Zero
    // is refused because it already stands for a draft without a number.
    if (error != std::errc() || end != middle.data() + middle.size() || owner <= 0)
        return std::nullopt;
    return owner;
}

bool isPlayersFile(std::string_view name)
{
    if (name.ends_with(kSetAsideSuffix)) {
        name.remove_suffix(kSetAsideSuffix.size());
        // and the copy's number, if it has one
        const std::size_t number = name.find_last_not_of("0123456789");
        // Both the dot and at least one digit are needed: "engine.cfg.2" loses ".2", while
        // "engine.cfg" stays as it is.
        if (number != std::string_view::npos && number + 1 < name.size() && name[number] == '.')
            name.remove_suffix(name.size() - number);
    }
    return name.find_first_of("/\\") == std::string_view::npos &&
           (name.ends_with(kSettingsSuffix) || name.ends_with(kScoresSuffix) || name == kTutorialStateFile ||
            name == kEngineSettingsFile);
}

std::uint32_t levelNameHash(std::string_view packageName)
{
    // The hash wraps at 32 bits, and "ab" gives 97, then 97 * 33 ^ 98 = 3299. Settings that are
    // already saved name levels by this number, so another formula would no longer match them.
    std::uint32_t hash = 0;
    for (const unsigned char byte : packageName)
        hash = (hash * 33) ^ byte;
    return hash;
}

} // namespace ferrovane
