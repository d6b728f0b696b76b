#include "game/core/scores_file.h"

#include "base/crc32.h"
#include "base/random.h"
#include "game/core/file.h"
#include "game/core/log.h"
#include "game/core/scores_text.h"
#include "game/core/user_files.h"

#include <algorithm>
#include <bit>

namespace ferrovane {
namespace {

static_assert(std::endian::native == std::endian::little, "the file holds its numbers as memory does");

using Bytes = std::vector<std::byte>;

constexpr std::size_t kBodyUnits = ScoresFile::kBodySize / sizeof(char16_t);
constexpr std::size_t kFirstSwapStride = 3;
constexpr std::size_t kInversionStride = 5;
constexpr std::size_t kSecondSwapStride = 7;
static_assert((ScoresFile::kBodySize - 1) % kInversionStride == 0,
              "a byte is inverted along with its mirror");

void swapMirrored(std::span<std::byte> body, std::size_t stride)
{
    for (std::size_t i = 0; i < body.size() / 2; i += stride)
        std::swap(body[i], body[body.size() - 1 - i]);
}

/// Pads the body with scraps of itself, so that the text's end does not show.
void addFiller(std::span<std::byte> body, std::size_t used)
{
    for (;;) {
        const std::size_t source = (random15::rand() >> 1) & 0x7FFF;
        const std::size_t length = random15::rand() % 256;
        if (used + length >= body.size())
            return;
        for (std::size_t i = 0; i < length; ++i)
            body[used++] = body[source + i];
    }
}

std::u16string makeBody(std::u16string text)
{
    const std::size_t used = text.size() * sizeof(char16_t);
    text.resize(kBodyUnits);
    const std::span<std::byte> bytes = std::as_writable_bytes(std::span(text));
    addFiller(bytes, used);
    std::ranges::replace(text, u'\n', u'\0');
    scrambleScoreBuffer(bytes);
    return text;
}

ScoresFault readScores(const std::string& name, std::span<LevelRecord> levels)
{
    const File file(name);
    if (!file)
        return fileExists(name) ? ScoresFault::Unreadable : ScoresFault::None;

    std::uint32_t crc = 0;
    std::u16string text(kBodyUnits, u'\0');
    const std::span<std::byte> body = std::as_writable_bytes(std::span(text));
    file->read(std::as_writable_bytes(std::span(&crc, 1)));
    if (file->read(body) < body.size())
        return ScoresFault::Truncated;
    if (crc32Buffer(body) != crc)
        return ScoresFault::Checksum;

    scrambleScoreBuffer(body);
    return parseScores(text, levels);
}

/// Blocks of the size that the reader takes in one go: a file of any length is copied and compared through
/// two of them, and never held whole.
constexpr std::size_t kBlockSize = sizeof(std::uint32_t) + ScoresFile::kBodySize;

bool copyBlocks(const File& from, const File& to)
{
    Bytes block(kBlockSize);
    while (const std::size_t size = from->read(block))
        to->write(std::span(block).first(size));
    return from->eof();
}

bool sameBlocks(const File& one, const File& other)
{
    Bytes a(kBlockSize);
    Bytes b(kBlockSize);
    for (;;) {
        const std::size_t size = one->read(a);
        if (other->read(b) != size || !std::equal(a.begin(), a.begin() + size, b.begin()))
            return false;
        if (size == 0)
            return one->eof() && other->eof();
    }
}

/// A write does not tell whether it worked, so the copy is read back.
bool copyFile(const std::string& from, const std::string& to)
{
    {
        const File source(from);
        const File copy(to, FileMode::Write);
        if (!source || !copy || !copyBlocks(source, copy))
            return false;
    }
    const File source(from);
    const File copy(to);
    return source && copy && sameBlocks(source, copy);
}

const char* describe(ScoresFault fault)
{
    switch (fault) {
    case ScoresFault::Unreadable:
        return "cannot be opened";
    case ScoresFault::Truncated:
        return "is cut short";
    case ScoresFault::Checksum:
        return "fails its checksum";
    case ScoresFault::Version:
        return "is of another version";
    case ScoresFault::UnknownLevel:
        return "names a level that is not installed";
    default:
        return "is malformed";
    }
}

} // namespace

void scrambleScoreBuffer(std::span<std::byte> body)
{
    swapMirrored(body, kFirstSwapStride);
    for (std::size_t i = 0; i < body.size(); i += kInversionStride)
        body[i] = ~body[i];
    swapMirrored(body, kSecondSwapStride);
}

ScoresFile::ScoresFile() : name_(userFileName(kScoresSuffix)) {}

bool ScoresFile::loadScores(std::span<LevelRecord> levels)
{
    const ScoresFault fault = readScores(name_, levels);
    if (fault == ScoresFault::None)
        return mayReplace_ = true;

    const std::string backup = name_ + ".bad";
    mayReplace_ = fault != ScoresFault::Unreadable && copyFile(name_, backup);
    const std::string outcome = mayReplace_ ? "it was copied to '" + backup + "'"
                                            : "it stays, and this run's scores will not be saved";
    logMessage(LogKind::Message, "W/TKV scores file '%s' %s; %s", name_.c_str(), describe(fault),
               outcome.c_str());
    return false;
}

bool ScoresFile::saveScores(std::span<LevelRecord> levels) const
{
    if (!mayReplace_)
        return false;

    std::u16string text = formatScores(levels);
    if (text.size() > kBodyUnits) {
        logMessage(LogKind::Message, "E/TKV the scores do not fit in '%s'; the old file stays",
                   name_.c_str());
        return false;
    }

    const File file(name_, FileMode::Write);
    if (!file)
        return false;
    const std::u16string body = makeBody(std::move(text));
    const std::uint32_t crc = crc32Buffer(std::as_bytes(std::span(body)));
    file->write(std::as_bytes(std::span(&crc, 1)));
    file->write(std::as_bytes(std::span(body)));
    return true;
}

} // namespace ferrovane
