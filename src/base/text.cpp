/*
 * Converts text between bytes, UTF-8 and UTF-16, changes its case, splits it and reads numbers
 * from it. The helpers that take a sign or a character shorten the caller's view, and the loops go
 * on with what is left of it. Malformed text does not stop a conversion but turns into replacement
 * characters. The strict parsers answer nothing unless the whole text fits, while the lenient ones
 * read what they can from its front.
 */
#include "base/text.h"

#include "base/c_locale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ferrovane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLeadSurrogate = 0xD800;
constexpr char32_t kTrailSurrogate = 0xDC00;
constexpr char32_t kFirstPaired = 0x10000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSurrogate(char32_t code, char32_t kind)
{
    return code >= kind && code < kind + 0x400;
}

bool isScalar(char32_t code)
{
    return code <= 0x10FFFF && !isSurrogate(code, kLeadSurrogate) && !isSurrogate(code, kTrailSurrogate);
}

template <typename String>
String changeCase(String text, char from, char to)
{
    // Only the 26 ASCII letters change; accented and other letters stay as they are, whatever the
    // locale.
    for (auto& c : text)
        if (c >= from && c <= from + ('z' - 'a'))
            c += to - from;
    return text;
}

bool takeSign(std::string_view& text, char sign)
{
    const bool found = text.starts_with(sign);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

// Takes one character off the front of a text that must not be empty. At least one byte goes each
// time, so a loop over the text ends even when the text is malformed.
char32_t takeUtf8(std::string_view& text)
{
    constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, kFirstPaired};
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // The count of leading one bits is the length of the sequence: none for ASCII, two to four for
    // a lead byte. A single one marks a continuing byte that has no lead.
    const int size = std::countl_one(lead);
    if (size == 0)
        return lead;
    if (size == 1 || size > 4)
        return kReplacement;

    // Keeps the lead's payload: for C3 A9 this is 3, and the next byte makes it 3 << 6 | 0x29 =
    // 0xE9.
    char32_t code = lead & (0x7F >> size);
    for (int i = 1; i < size; ++i) {
        // The byte that breaks the sequence is not taken, so it is read afresh: E2 82 41 gives one
        // replacement and then "A".
        if (text.empty() || (text.front() & 0xC0) != 0x80)
            return kReplacement;
        code = code << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Refuses a character spelled with more bytes than it needs, such as C0 80 for zero, as well
    // as surrogates and codes beyond the last one.
    return code >= kSmallestOfLength[size] && isScalar(code) ? code : kReplacement;
}

void appendUtf8(std::string& text, char32_t code)
{
    constexpr unsigned char kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    // Each threshold passed adds one continuing byte, so 0xE9 gets one and is written as C3 A9.
    const int following = (code >= 0x80) + (code >= 0x800) + (code >= kFirstPaired);
    text += static_cast<char>(kLeadBits[following] | code >> (6 * following));
    for (int i = following - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | (code >> (6 * i) & 0x3F));
}

} // namespace

std::u16string widenString(std::string_view text)
{
    std::u16string wide(text.size(), 0);
    // The cast through unsigned char keeps bytes from 0x80 up at 128 to 255; a signed char would
    // turn them into units near 0xFFFF.
    std::ranges::transform(text, wide.begin(), [](char c) { return static_cast<unsigned char>(c); });
    return wide;
}

std::string narrowString(std::u16string_view text)
{
    std::string narrow(text.size(), 0);
    // Keeps the low byte of each unit, so only units up to 0xFF survive the way back through
    // widenString.
    std::ranges::transform(text, narrow.begin(), [](char16_t c) { return static_cast<char>(c); });
    return narrow;
}

std::u16string decodeUtf8(std::string_view text)
{
    std::u16string wide;
    while (!text.empty()) {
        const char32_t code = takeUtf8(text);
        if (code < kFirstPaired) {
            wide += static_cast<char16_t>(code);
        } else {
            // For 0x1F600 the two units are 0xD83D and 0xDE00.
            wide += static_cast<char16_t>(kLeadSurrogate + ((code - kFirstPaired) >> 10));
            wide += static_cast<char16_t>(kTrailSurrogate + (code & 0x3FF));
        }
    }
    return wide;
}

std::string encodeUtf8(std::u16string_view text)
{
    std::string narrow;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A pair is joined and its second unit skipped by the ++i below. A surrogate without its
        // partner stays as it is and becomes the replacement character.
        if (isSurrogate(code, kLeadSurrogate) && i + 1 < text.size() &&
            isSurrogate(text[i + 1], kTrailSurrogate))
            code = kFirstPaired + ((code - kLeadSurrogate) << 10) + (text[++i] - kTrailSurrogate);
        appendUtf8(narrow, isScalar(code) ? code : kReplacement);
    }
    return narrow;
}

std::string lowerString(std::string_view text)
{
    return changeCase(std::string(text), 'A', 'a');
}

std::u16string lowerWideString(std::u16string_view text)
{
    return changeCase(std::u16string(text), 'A', 'a');
}

std::u16string upperWideString(std::u16string_view text)
{
    return changeCase(std::u16string(text), 'a', 'A');
}

std::string_view nextToken(std::string_view delimiters, std::string_view text, std::size_t& position)
{
    if (position >= text.size())
        return {};
    // Both searches give npos when they find nothing, which min turns into the text's end. The
    // position is left on the delimiter after the token, and the next call skips it.
    const std::size_t start = std::min(text.find_first_not_of(delimiters, position), text.size());
    position = std::min(text.find_first_of(delimiters, start), text.size());
    return text.substr(start, position - start);
}

std::vector<std::string_view> splitTokens(std::string_view delimiters, std::string_view text)
{
    std::vector<std::string_view> tokens;
    // Runs of delimiters make no empty tokens; delimiters at the end give one empty answer, which
    // is dropped. The tokens are views into the caller's text and must not outlive it.
    for (std::size_t position = 0; position < text.size();)
        if (const std::string_view token = nextToken(delimiters, text, position); !token.empty())
            tokens.push_back(token);
    return tokens;
}

std::optional<int> parseStrictInt(std::string_view text)
{
    // The length of "-2147483648", the longest an int can be.
    constexpr std::size_t kLongest = 11;
    std::string_view digits = text;
    takeSign(digits, '-');
    if (text.size() > kLongest || digits.empty() || !std::ranges::all_of(digits, isDigit))
        return std::nullopt;
    // The sign was taken from a copy of the view, so the text still carries it here.
    return parseLeadingInt(text);
}

std::optional<float> parseStrictFloat(std::string_view text)
{
    const float sign = takeSign(text, '-') ? -1 : 1;
    if (text.empty())
        return std::nullopt;

    float value = 0;
    // While it is 0, multiplying by 10 leaves it at 0, so only the digits after the point count.
    // "-12.5" gives the value 125 and the divisor 10, hence -12.5; a second point finds it set and
    // is refused.
    float divisor = 0; // until the point is met
    for (const char c : text) {
        if (c == '.' && divisor == 0) {
            divisor = 1;
        } else if (isDigit(c)) {
            value = value * 10 + static_cast<float>(c - '0');
            divisor *= 10;
        } else {
            return std::nullopt;
        }
    }
    // Some forty digits overflow the float: the value or the divisor becomes infinite, their quotient a NaN.
    const float number = divisor != 0 ? value * sign / divisor : value * sign;
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

int parseLeadingInt(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    // At most one sign is taken: after a plus, a minus is no digit, so "+-5" gives 0.
    const bool negative = !takeSign(text, '+') && takeSign(text, '-');
    // Unsigned, so that too many digits wrap around instead of overflowing an int, which would be
    // undefined.
    std::uint32_t value = 0;
    for (; !text.empty() && isDigit(text.front()); text.remove_prefix(1))
        value = value * 10 + static_cast<std::uint32_t>(text.front() - '0');
    return static_cast<int>(negative ? 0 - value : value);
}

float parseLeadingFloat(std::string_view text)
{
    // strtof takes its decimal point from the current locale, so this object has to live through
    // the call. The copy of the text supplies the terminator that a view lacks.
    const CLocale locale;
    return std::strtof(std::string(text).c_str(), nullptr);
}

} // namespace ferrovane
