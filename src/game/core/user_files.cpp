#include "game/core/user_files.h"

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

} // namespace ferrovane
