/*
 * Splits a console line into words once, then reads them as text or numbers on request. A bad
 * index and a word that is not wholly a number both give nothing.
 */
#include "engine/services/arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ferrovane::engine {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

template <typename Number>
std::optional<Number> parseWhole(std::optional<std::string_view> word)
{
    if (!word)
        return std::nullopt;
    // std::from_chars does not accept a leading plus sign.
    if (word->starts_with('+'))
        word->remove_prefix(1);
    Number value{};
    const char* end = word->data() + word->size();
    const auto [stop, error] = std::from_chars(word->data(), end, value);
    // This turns away "12abc", which stops early, and "inf" and "nan", which parse as floats.
    if (error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

Arguments::Arguments(std::string_view line)
{
    // When only blanks are left the search returns npos, and the clamp then empties the line,
    // which ends the loop.
    const auto skip = [&line](std::size_t count) { line.remove_prefix(std::min(count, line.size())); };
    for (skip(line.find_first_not_of(kBlanks)); !line.empty(); skip(line.find_first_not_of(kBlanks))) {
        if (line.starts_with('#') || line.starts_with("//"))
            break;
        const bool isQuoted = line.starts_with('"');
        skip(isQuoted ? 1 : 0);
        const std::string& word =
            words_.emplace_back(line.substr(0, line.find_first_of(isQuoted ? "\"" : kBlanks)));
        // The extra 1 steps over the closing quote or the blank; an unclosed quote takes the rest
        // of the line.
        skip(word.size() + 1);
    }
}

std::optional<std::string_view> Arguments::text(int index) const
{
    if (index < 0 || index >= count())
        return std::nullopt;
    return words_[index];
}

std::optional<int> Arguments::intArg(int index) const
{
    return parseWhole<int>(text(index));
}

std::optional<float> Arguments::floatArg(int index) const
{
    return parseWhole<float>(text(index));
}

} // namespace ferrovane::engine
