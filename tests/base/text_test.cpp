/*
 * Checks text conversion, number parsing, line reading, formatting and path screening against
 * literal results, and against iconv, atoi and atof where the platform can give a second opinion.
 * The functions are called directly with inputs that sit on the edges of what they accept. The
 * line reader instead pulls its bytes through a callback until it has no more lines, and only then
 * is it asked for its fault. Values streamed into an expectation name the input that failed.
 */
#include "base/format.h"
#include "base/path.h"
#include "base/text.h"
#include "base/text_lines.h"

#include <gmock/gmock.h>
#include <iconv.h>

namespace ferrovane {
namespace {

using testing::ElementsAre;

std::u16string utf16ByIconv(std::string text)
{
    // One unit for each byte is always room enough: one to three bytes of UTF-8 make one unit, and
    // four bytes make two.
    std::u16string wide(text.size(), 0);
    char* in = text.data();
    char* out = reinterpret_cast<char*>(wide.data());
    std::size_t inLeft = text.size();
    std::size_t outLeft = wide.size() * 2;
    const iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
    EXPECT_EQ(iconv(converter, &in, &inLeft, &out, &outLeft), 0u);
    iconv_close(converter);
    // iconv has lowered outLeft by the bytes it wrote, so half of what remains is the number of
    // unused units at the end.
    wide.resize(wide.size() - outLeft / 2);
    return wide;
}

TEST(Text, Utf8AgreesWithIconvAtEveryLength)
{
    // The first and last code points of each encoded length, with the two neighbours of the
    // surrogate range, U+D7FF and U+E000.
    const std::string text = "a\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0001F682\U0010FFFF";
    EXPECT_EQ(decodeUtf8(text), utf16ByIconv(text));
    EXPECT_EQ(encodeUtf8(utf16ByIconv(text)), text);
}

TEST(Text, WhatIsMalformedBecomesTheReplacementCharacter)
{
    // In turn: a stray continuation byte, an overlong slash, a sequence cut short, an encoded
    // surrogate, a value above U+10FFFF and a byte UTF-8 never uses. Each whole sequence gives one
    // replacement, and the z after it must survive.
    for (const std::string bad : {"\x80", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_EQ(decodeUtf8(bad + "z"), u"\uFFFDz");
    EXPECT_EQ(encodeUtf8(std::u16string{0xD800, 'z', 0xDC00}), "\uFFFDz\uFFFD");
}

TEST(Text, NamesConvertByteForUnitAndOnlyLettersChangeCase)
{
    EXPECT_EQ(widenString("A\xE9"), u"A\u00E9");
    // Only the low byte is kept, so 0x0141 becomes 0x41, the letter A.
    EXPECT_EQ(narrowString(u"\u0141"), "A");
    // The characters next to A and Z in ASCII catch a range that is one too wide.
    EXPECT_EQ(lowerString("@AZ[\xC9"), "@az[\xC9");
    EXPECT_EQ(lowerWideString(u"@AZ[\u0141"), u"@az[\u0141");
    EXPECT_EQ(upperWideString(u"`az{\u00E9"), u"`AZ{\u00E9");
}

TEST(Text, TokensSkipRunsOfDelimiters)
{
    std::size_t position = 0;
    EXPECT_EQ(nextToken("+", "a++", position), "a");
    EXPECT_EQ(position, 1u);
    // The second call starts on the first plus, skips both and reaches the end, so the token is
    // empty and the position is 3.
    EXPECT_EQ(nextToken("+", "a++", position), "");
    EXPECT_EQ(position, 3u);
    EXPECT_THAT(splitTokens("+ ", "+a+ +bc d+"), ElementsAre("a", "bc", "d"));
}

TEST(Text, StrictNumbersTakeNothingButDigits)
{
    EXPECT_EQ(parseStrictInt("-12"), -12);
    EXPECT_EQ(parseStrictInt("-2147483648"), INT32_MIN);
    // This is 2^32 + 1, which wraps round to 1. Eleven characters are still taken, while the
    // twelve in the list below are refused whatever their value.
    EXPECT_EQ(parseStrictInt("04294967297"), 1);
    for (const char* bad : {"", "-", "1x", "+1", " 1", "000000000001"})
        EXPECT_EQ(parseStrictInt(bad), std::nullopt) << bad;

    EXPECT_EQ(parseStrictFloat("-12.5"), -12.5f);
    EXPECT_EQ(parseStrictFloat("12."), 12.0f);
    EXPECT_EQ(parseStrictFloat(".5"), 0.5f);
    for (const char* bad : {"", "-", "1.2.3", "1e3", "1,5"})
        EXPECT_EQ(parseStrictFloat(bad), std::nullopt) << bad;

    // Digits beyond what a float holds make no number, whether the value or the divisor overflows.
    const std::string ones(45, '1');
    const std::string forty = "1234567890123456789012345678901234567890";
    for (const std::string& tooLong : {"0." + ones, ones, "-" + forty, forty + ".5"})
        EXPECT_EQ(parseStrictFloat(tooLong), std::nullopt) << tooLong;
    // A long fraction alone is no reason to refuse: these digits add up to just 1, while those
    // above pass the largest float, about 3.4e38.
    EXPECT_EQ(parseStrictFloat("0." + std::string(40, '0') + "1"), 0.0f);
}

TEST(Text, LeadingNumbersAgreeWithTheCLibrary)
{
    // The list stops at the largest int because atoi has no defined result beyond it.
    for (const char* text : {"", "x", " \t-42abc", "+7", "+-7", "- 3", "12.75e1x", ".5", "2147483647"}) {
        EXPECT_EQ(parseLeadingInt(text), std::atoi(text)) << text;
        EXPECT_EQ(parseLeadingFloat(text), static_cast<float>(std::atof(text))) << text;
    }
}

TEST(TextLines, ComeInAnyCommonEncodingAndSayWhatKeepsThemFromBeingText)
{
    using enum TextFault;
    // The literal is split because the a would otherwise be read as another hex digit of \xFE. The
    // length is given because the text contains zero bytes.
    const std::string utf16Ab("\xFF\xFE"
                              "a\0\r\0\n\0b\0\n\0",
                              12);
    const struct {
        // A line that is not text arrives empty and reading goes on after it; a line that is too
        // long arrives cut to the limit, here nine letters to eight.
        std::string bytes;
        std::vector<std::u16string> lines;
        TextFault fault;
    } cases[] = {
        {"a\r\nb\n", {u"a", u"b"}, None},
        {"\xEF\xBB\xBF"
         "a\n\xC3\xA9\n",
         {u"a", u"\u00E9"},
         None},
        {utf16Ab, {u"a", u"b"}, None},
        {std::string("\xFE\xFF\0a\0\n\x20\xAC\0\n", 10), {u"a", u"\u20AC"}, None},
        {"\xFF\xFE", {}, None},
        {"", {}, Empty},
        // Most editors leave the last line without its end; a cut shows only inside a line end or a unit.
        {"a\nb", {u"a", u"b"}, None},
        {utf16Ab.substr(0, 10), {u"a", u"b"}, None},
        {"a\r\nb\r", {u"a", u"b"}, CutShort},
        {utf16Ab.substr(0, 11), {u"a", u"b"}, CutShort},
        {std::string(6, '\0'), {u""}, NotText},
        {"a\n\xC3(\nb\n", {u"a", u"", u"b"}, NotText},
        {std::string("\xFF\xFE\x00\xDC\n\0", 6), {u""}, NotText},
        {std::string(9, 'x') + "\nb\n", {u"xxxxxxxx", u"b"}, LongLine},
    };
    for (const auto& [bytes, lines, fault] : cases) {
        // A byte at a time, as the slowest disk may hand it out.
        std::size_t at = 0;
        // Single bytes split every CR LF pair and every UTF-16 unit between two reads, so the
        // reader must carry its state across them. Returning zero means the end.
        TextLines text(
            [&bytes, &at](std::span<std::byte> buffer) {
                if (at == bytes.size() || buffer.empty())
                    return std::size_t{0};
                buffer[0] = static_cast<std::byte>(bytes[at++]);
                return std::size_t{1};
            },
            8);
        std::vector<std::u16string> read;
        while (auto line = text.next())
            read.push_back(std::move(*line));
        EXPECT_EQ(read, lines) << bytes;
        EXPECT_EQ(text.fault(), fault) << bytes;
    }
}

TEST(Format, CutsWhatDoesNotFit)
{
    EXPECT_EQ(formatString("%s", std::string(600, 'x').c_str()), std::string(511, 'x'));
    EXPECT_EQ(formatWideString(u"%s", {std::u16string(600, 'x')}), std::u16string(511, 'x'));
}

TEST(Format, AWideFormatFromAFileCanDoNoHarm)
{
    // The %s inside the argument is copied and not expanded again.
    EXPECT_EQ(formatWideString(u"%s: %.2d, %.1f, 5%%", {u"\u0141%s", 7, 0.75}), u"\u0141%s: 07, 0.8, 5%");
    // A directive with no argument left, or one that is not supported, stays in the output as it
    // was written.
    EXPECT_EQ(formatWideString(u"%s %s %n %", {u"time"}), u"time %s %n %");
    EXPECT_EQ(formatWideString(u"%d %s %n", {u"text", 1, 2}), u"%d %s %n");
}

TEST(Path, TellsNamesThatLeaveTheirFolder)
{
    for (const char* name : {"a", "a/b.cfg", "..a/b..", "a/./b"})
        EXPECT_TRUE(staysInsideFolder(name)) << name;
    // A parent step is refused even where the path as a whole would stay inside, as a\..\b would,
    // and backslashes separate as slashes do.
    for (const char* name : {"", "..", "../a", "a/../../b", "a\\..\\b", "/etc/passwd", "\\a"})
        EXPECT_FALSE(staysInsideFolder(name)) << name;
    // The explicit length keeps the zero byte, at which a C string would end and leave just the
    // two dots.
    EXPECT_FALSE(staysInsideFolder(std::string_view("..\0a", 4)));
}

} // namespace
} // namespace ferrovane
