/*
 * Formats text in two ways, both cut to 511 characters. Narrow strings go straight to vsnprintf
 * under the C locale. Wide ones are split here into plain characters and conversions, and each
 * number makes a round trip through the narrow path.
 */
#include "base/format.h"

#include "base/c_locale.h"
#include "base/text.h"

#include <algorithm>
#include <cstdio>

namespace ferrovane {
namespace {

constexpr std::size_t kBufferSize = 512;

// The one place where a format is not a literal: `conversion` is a single conversion, and the letter
// is checked against the argument's type before printf sees either.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

/// `conversion` runs from the percent sign to the letter, with only flags and digits between.
std::u16string convert(std::u16string_view conversion, const WideFormatArgument& argument)
{
    const char16_t letter = conversion.back();
    if (const auto* text = std::get_if<std::u16string_view>(&argument); text && letter == 's')
        return std::u16string(*text);
    if (const auto* whole = std::get_if<int>(&argument); whole && (letter == 'd' || letter == 'i'))
        return widenString(formatString(narrowString(conversion).c_str(), *whole));
    if (const auto* real = std::get_if<double>(&argument); real && letter == 'f')
        return widenString(formatString(narrowString(conversion).c_str(), *real));
    // A letter that does not fit the argument's type leaves the conversion in the text as it was
    // written.
    return std::u16string(conversion);
}

#pragma GCC diagnostic pop

} // namespace

std::string formatStringList(std::size_t bufferSize, const char* format, std::va_list arguments)
{
    // Must live across the vsnprintf call, or a locale with a decimal comma would print 0.5 as
    // "0,5".
    const CLocale locale;
    std::string text(bufferSize, '\0');
    const int wanted = std::vsnprintf(text.data(), text.size(), format, arguments);
    // vsnprintf answers the length it wanted, not what it wrote: 600 in a buffer of 512 is cut to
    // 511, and a negative answer, an error, gives an empty string.
    text.resize(std::min<std::size_t>(std::max(wanted, 0), bufferSize - 1));
    return text;
}

std::string formatString(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = formatStringList(kBufferSize, format, arguments);
    va_end(arguments);
    return text;
}

std::u16string formatWideString(std::u16string_view format,
                                std::initializer_list<WideFormatArgument> arguments)
{
    std::u16string text;
    const WideFormatArgument* argument = arguments.begin();
    while (!format.empty()) {
        // In "%05d!" the letter is found at 3, so the piece is "%05d". A plain character gives 0
        // and is a piece of its own. If no letter follows, the piece is all that is left.
        const std::size_t letter = format[0] == '%' ? format.find_first_not_of(u"+- #.0123456789", 1) : 0;
        const std::u16string_view piece = format.substr(0, std::min(letter, format.size()) + 1);
        format.remove_prefix(piece.size());
        // Uses up no argument. Conversions beyond the last argument are copied unchanged.
        if (piece == u"%%")
            text += u'%';
        else if (piece[0] == '%' && argument != arguments.end())
            text += convert(piece, *argument++);
        else
            text += piece;
    }
    text.resize(std::min(text.size(), kBufferSize - 1));
    return text;
}

} // namespace ferrovane
