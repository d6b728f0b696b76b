/*
 * Reads raw bytes block by block and hands them out as lines of UTF-16 units. The first call of
 * next looks for a byte order mark, which settles the encoding; after that takeByte refills the
 * block whenever it runs out, and one of two loops gathers a line up to its line feed. Both loops
 * end in finish, which strips, cuts and checks the line. A fault does not stop the reading: the
 * first one is kept while lines go on coming, so it is complete only after the last line.
 */
#include "base/text_lines.h"

#include "base/text.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace ferrovane {
namespace {

constexpr std::byte kLineFeed{'\n'};
/// Enough bytes of UTF-8 for the longest line's units.
constexpr std::size_t kBytesPerUnit = 3;

bool isLeadSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool isTrailSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

/// A zero, or half of a pair of surrogates alone: what an editor never saves, and scraps of a disk do.
bool holdsWhatNoTextHolds(std::u16string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == 0 || isTrailSurrogate(line[i]))
            return true;
        // Stepping onto the trail here lets the loop's own step pass the whole pair, so a trail
        // that the check above meets stands alone. D83D DE00 passes; D83D as the last unit is
        // refused without a look past the end.
        if (isLeadSurrogate(line[i]) && (i + 1 == line.size() || !isTrailSurrogate(line[++i])))
            return true;
    }
    return false;
}

} // namespace

const char* describeTextFault(TextFault fault)
{
    // Without a default a compiler can warn of a new fault that has no sentence.
    switch (fault) {
    case TextFault::None:
        return "is sound";
    case TextFault::Empty:
        return "is empty";
    case TextFault::NotText:
        return "holds bytes that are no text";
    case TextFault::CutShort:
        return "is cut short";
    case TextFault::LongLine:
        return "has a line that is too long";
    case TextFault::Malformed:
        break;
    }
    return "is malformed";
}

TextLines::TextLines(Source source, std::size_t longestLine)
    : source_(std::move(source)), longestLine_(longestLine)
{
}

std::optional<std::u16string> TextLines::next()
{
    if (!marked_)
        takeMark();
    return encoding_ == Encoding::Utf8 ? nextUtf8() : nextUtf16();
}

void TextLines::note(TextFault fault)
{
    if (fault_ == TextFault::None)
        fault_ = fault;
}

void TextLines::takeMark()
{
    marked_ = true;
    const auto startsWith = [this](std::initializer_list<unsigned char> mark) {
        // A source may answer fewer bytes than asked, so the block is filled by appending until
        // the mark fits or the end comes. Bytes that prove to be no mark stay in the block, and
        // takeByte reads them as text.
        while (blockSize_ < mark.size() && !atEnd_) {
            const std::size_t size =
                source_(std::span(block_).subspan(blockSize_, block_.size() - blockSize_));
            atEnd_ = size == 0;
            blockSize_ += size;
        }
        return blockSize_ >= mark.size() &&
               std::equal(mark.begin(), mark.end(), block_.begin(),
                          [](unsigned char a, std::byte b) { return a == static_cast<unsigned char>(b); });
    };
    if (startsWith({0xEF, 0xBB, 0xBF}))
        position_ = 3;
    else if (startsWith({0xFF, 0xFE}))
        std::tie(encoding_, position_) = std::pair(Encoding::Utf16LittleEndian, 2);
    else if (startsWith({0xFE, 0xFF}))
        std::tie(encoding_, position_) = std::pair(Encoding::Utf16BigEndian, 2);
    if (blockSize_ == 0)
        note(TextFault::Empty);
}

std::optional<std::byte> TextLines::takeByte()
{
    // The block is overwritten only once its last byte is taken. After the end the source is not
    // asked again.
    if (position_ == blockSize_) {
        if (atEnd_)
            return std::nullopt;
        blockSize_ = source_(block_);
        position_ = 0;
        atEnd_ = blockSize_ == 0;
        if (atEnd_)
            return std::nullopt;
    }
    return block_[position_++];
}

std::optional<std::u16string> TextLines::nextUtf8()
{
    std::string bytes;
    // Tells an empty line from the end of the text: "a", LF, LF gives "a" and an empty line, while
    // "a", LF gives "a" alone.
    bool any = false;
    for (std::optional<std::byte> byte; (byte = takeByte());) {
        any = true;
        if (*byte == kLineFeed)
            return finish(decodeUtf8Line(bytes), true);
        // The one byte more leaves room for a CR: with a limit of 10 units, 31 bytes are kept. The
        // rest is dropped but still read, so that the next line starts behind the line feed.
        if (bytes.size() < longestLine_ * kBytesPerUnit + 1)
            bytes += static_cast<char>(*byte);
        else
            note(TextFault::LongLine);
    }
    return any ? std::optional(finish(decodeUtf8Line(bytes), false)) : std::nullopt;
}

std::optional<std::u16string> TextLines::nextUtf16()
{
    std::u16string line;
    bool any = false;
    for (std::optional<std::byte> first; (first = takeByte());) {
        any = true;
        const std::optional<std::byte> second = takeByte();
        if (!second) {
            note(TextFault::CutShort); // half a unit
            break;
        }
        // An A in little endian comes as 41 00: the second byte is the high one, and the unit
        // becomes 0041.
        const auto [high, low] =
            encoding_ == Encoding::Utf16BigEndian ? std::pair(*first, *second) : std::pair(*second, *first);
        const auto unit =
            static_cast<char16_t>(static_cast<unsigned>(high) << 8 | static_cast<unsigned>(low));
        if (unit == u'\n')
            return finish(std::move(line), true);
        // Keeps one unit beyond the limit, which may be the CR. If it is not, finish sees by it
        // that the line is too long.
        if (line.size() <= longestLine_)
            line += unit;
        else
            note(TextFault::LongLine);
    }
    return any ? std::optional(finish(std::move(line), false)) : std::nullopt;
}

std::u16string TextLines::decodeUtf8Line(const std::string& bytes)
{
    // A U+FFFD that was really written encodes back to its own bytes and passes. The zero given
    // for anything else makes finish note the fault and empty the line.
    std::u16string line = decodeUtf8(bytes);
    // What is not UTF-8 became replacement characters, and so no longer holds what was written.
    return encodeUtf8(line) == bytes ? line : std::u16string(1, u'\0');
}

std::u16string TextLines::finish(std::u16string line, bool ended)
{
    if (line.ends_with(u'\r') && !ended)
        note(TextFault::CutShort); // no editor ends a text on the first half of a line end
    // Goes before the length is measured, so that a line of exactly the longest length is not cut
    // for its CR.
    if (line.ends_with(u'\r'))
        line.pop_back();
    if (line.size() > longestLine_) {
        note(TextFault::LongLine);
        line.resize(longestLine_);
    }
    if (holdsWhatNoTextHolds(line)) {
        note(TextFault::NotText);
        line.clear(); // whatever it holds was never written as text
    }
    return line;
}

} // namespace ferrovane
