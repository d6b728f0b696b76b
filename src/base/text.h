#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane {

// Narrow strings hold names and keys, wide ones what the player reads. These conversions go byte for
// unit, with no code page. A zero-terminated text converts to the view, so they serve that as well.
std::u16string widenString(std::string_view text);
std::string narrowString(std::u16string_view text);

// For text that enters or leaves the game. What is malformed becomes U+FFFD.
std::u16string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u16string_view text);

// Only the letters A to Z change.
std::string lowerString(std::string_view text);
std::u16string lowerWideString(std::u16string_view text);
std::u16string upperWideString(std::u16string_view text);

/// The token at or after `position`, which moves to the delimiter behind it. Delimiters in a row count
/// as one, so the token is empty only at the end of the text.
std::string_view nextToken(std::string_view delimiters, std::string_view text, std::size_t& position);

/// Every token of the text; none is empty. They point into the text.
std::vector<std::string_view> splitTokens(std::string_view delimiters, std::string_view text);

/// An optional minus sign and digits, eleven characters at most. Wraps round at 32 bits.
std::optional<int> parseStrictInt(std::string_view text);

/// An optional minus sign and digits with at most one point, summed digit by digit in a float. A number
/// that this cannot hold, as of some forty digits, is refused like any other that is no number.
std::optional<float> parseStrictFloat(std::string_view text);

/// The rules of atoi: blanks, a sign, and digits up to the first other character; none give 0.
/// Wraps round at 32 bits.
int parseLeadingInt(std::string_view text);

/// The rules of atof, the same in every locale. The answer may be infinite or a NaN.
float parseLeadingFloat(std::string_view text);

} // namespace ferrovane
