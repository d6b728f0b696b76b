/*
 * Cuts and checks names as plain text, without asking the file system.
 */
#include "base/path.h"

#include "base/text.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr std::string_view kSeparators = "/\\";

} // namespace

std::string_view baseName(std::string_view path)
{
    // Without a separator, find_last_of gives npos, and adding 1 wraps it to 0, so the whole path
    // remains.
    return path.substr(path.find_last_of(kSeparators) + 1);
}

std::string_view beforeFirstDot(std::string_view name)
{
    return name.substr(0, name.find('.'));
}

bool staysInsideFolder(std::string_view name)
{
    if (name.empty() || name.find_first_of(kSeparators) == 0 || name.find('\0') != std::string_view::npos)
        return false;
    // Only a whole part counts: "a..b" passes, while "a/../b" is refused although it would end up
    // inside.
    return std::ranges::count(splitTokens(kSeparators, name), "..") == 0;
}

std::string resourceStem(std::string_view name)
{
    const std::string_view file = baseName(name);
    // The dot is sought in the last part alone, so "a.b/c" stays whole.
    if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos)
        name.remove_suffix(file.size() - dot);
    std::string stem(name);
    std::ranges::replace(stem, '\\', '/');
    return stem;
}

} // namespace ferrovane
