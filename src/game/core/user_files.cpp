#include "game/core/user_files.h"

#include "game/core/file.h"
#include "game/core/log.h"

#include <algorithm>

namespace ferrovane {

std::string userFileName(std::string_view suffix, std::string user)
{
    // A file name has 255 bytes, and the suffixes need their share of them.
    constexpr std::size_t kLongestUser = 200;
    user.resize(std::min(user.size(), kLongestUser));
    std::ranges::replace_if(
        user, [](char c) { return c == '/' || c == '\\'; }, '_');
    return (user.empty() ? "ui" : user).append(suffix);
}

bool mayReplacePlayersFile(bool wasRead, const std::string& name, const char* what, const char* lost)
{
    if (wasRead || !fileExists(name))
        return true;
    logMessage(LogKind::Message,
               "W/TKV %s '%s' cannot be opened; it stays, and this run's %s will not be saved", what,
               name.c_str(), lost);
    return false;
}

} // namespace ferrovane
