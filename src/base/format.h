#pragma once

#include <cstdarg>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace ferrovane {

/// By the rules of printf, cut to 511 bytes. The format is always a literal, never text from outside.
[[gnu::format(printf, 1, 2)]] std::string formatString(const char* format, ...);

/// The same through a buffer of the given size, of which the terminator takes one byte.
[[gnu::format(printf, 2, 0)]] std::string formatStringList(std::size_t bufferSize, const char* format,
                                                           std::va_list arguments);

using WideFormatArgument = std::variant<int, double, std::u16string_view>;

/// Cut to 511 units. "%s" takes a wide text, "%d" and "%i" an int, "%f" a double, the numbers with
/// printf's flags, width and precision. A conversion that has no such argument stays as it stands.
std::u16string formatWideString(std::u16string_view format,
                                std::initializer_list<WideFormatArgument> arguments);

} // namespace ferrovane
