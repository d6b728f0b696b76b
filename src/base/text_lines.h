#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace ferrovane {

/// What keeps a text from being what was written: what a reader of a player's file meets when the file was
/// cut off, emptied or overwritten with something else.
enum class TextFault { None, Empty, NotText, CutShort, LongLine, Malformed };

/// The fault as the end of a sentence that begins with the file's name: "is cut short".
const char* describeTextFault(TextFault fault);

/// The lines of a text in UTF-8, with or without its mark, or in UTF-16 of either byte order with its mark;
/// whichever an editor saved it in. The bytes come a block at a time, so that a text of any size costs a
/// block and a line. Every line but the last ends in LF or CR LF; the last one may end so, as most editors
/// leave it without. A cut shows where it falls inside a wide character or between a CR and its LF.
class TextLines {
public:
    /// Puts bytes into the buffer and answers how many; none only at the end.
    using Source = std::function<std::size_t(std::span<std::byte>)>;

    /// What a line holds beyond that many units is dropped.
    TextLines(Source source, std::size_t longestLine);

    /// The next line, without its end; nothing past the last. A line that is no text comes out empty.
    std::optional<std::u16string> next();

    /// The first fault met so far. A reader that finds a line it cannot take says so with markMalformed.
    TextFault fault() const { return fault_; }
    void markMalformed() { note(TextFault::Malformed); }

private:
    enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

    void note(TextFault fault);
    void takeMark();
    std::optional<std::byte> takeByte();
    std::optional<std::u16string> nextUtf8();
    std::optional<std::u16string> nextUtf16();
    /// A zero in the place of a line that is no UTF-8.
    std::u16string decodeUtf8Line(const std::string& bytes);
    /// Without its CR, cut to the longest line, and checked for what no text holds.
    std::u16string finish(std::u16string line, bool ended);

    Source source_;
    std::size_t longestLine_;
    Encoding encoding_ = Encoding::Utf8;
    bool marked_ = false;
    std::array<std::byte, 4096> block_{};
    std::size_t blockSize_ = 0;
    std::size_t position_ = 0;
    bool atEnd_ = false;
    TextFault fault_ = TextFault::None;
};

} // namespace ferrovane
