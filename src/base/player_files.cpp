#include "base/player_files.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace ferrovane {

std::string accountName()
{
    const passwd* account = getpwuid(geteuid());
    return account && account->pw_name ? account->pw_name : "";
}

std::string userFileName(std::string_view suffix, std::string user)
{
    // A file name has 255 bytes, and the suffixes need their share of them. The cut goes between two
    // characters, not through the bytes of one: a UTF-8 character has at most three that continue it.
    constexpr std::size_t kLongestUser = 200;
    constexpr std::size_t kMostContinuing = 3;
    const auto continues = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    std::size_t cut = std::min(user.size(), kLongestUser);
    for (std::size_t back = 0; cut < user.size() && back < kMostContinuing && continues(user[cut]); ++back)
        --cut;
    user.resize(cut);
    std::ranges::replace_if(
        user, [](char c) { return c == '/' || c == '\\'; }, '_');
    return (user.empty() ? "ui" : user).append(suffix);
}

std::string setAsideName(std::string_view name, int copy)
{
    std::string copied(name);
    if (copy > 1)
        copied += '.' + std::to_string(copy);
    return copied.append(kSetAsideSuffix);
}

bool isPlayersFile(std::string_view name)
{
    if (name.ends_with(kSetAsideSuffix)) {
        name.remove_suffix(kSetAsideSuffix.size());
        // and the copy's number, if it has one
        const std::size_t number = name.find_last_not_of("0123456789");
        if (number != std::string_view::npos && number + 1 < name.size() && name[number] == '.')
            name.remove_suffix(name.size() - number);
    }
    return name.find_first_of("/\\") == std::string_view::npos &&
           (name.ends_with(kSettingsSuffix) || name.ends_with(kScoresSuffix) || name == kTutorialStateFile ||
            name == kEngineSettingsFile);
}

std::uint32_t levelNameHash(std::string_view packageName)
{
    std::uint32_t hash = 0;
    for (const unsigned char byte : packageName)
        hash = (hash * 33) ^ byte;
    return hash;
}

} // namespace ferrovane
