/*
 * Writes and reads the scores file: four bytes of checksum, then 65536 bytes of scrambled text.
 * Saving formats the text, pads it, turns line feeds into zeros, scrambles it and takes the
 * checksum last. Loading goes the other way, so the checksum is tested on the scrambled bytes
 * before any text is parsed. loadScores has to run first: it sets mayReplace_, without which
 * saveScores writes nothing, and fills notInstalled_, which saveScores puts back into the file.
 */
#include "game/core/scores_file.h"

#include "base/crc32.h"
#include "base/random.h"
#include "game/core/file.h"
#include "game/core/log.h"
#include "game/core/scores_text.h"
#include "game/core/user_files.h"
#include "host/module.h"

#include <algorithm>
#include <bit>

namespace ferrovane {
namespace {

static_assert(std::endian::native == std::endian::little, "the file holds its numbers as memory does");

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
    // The source is at most 32767 and the length at most 255, so the reads stay well inside the
    // 65536 bytes. A piece that would reach the end stops the loop, which leaves no more than 255
    // bytes unfilled.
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
    // The text must fit already, or its end would be cut off. The span is taken afterwards because
    // resizing may move the characters.
    text.resize(kBodyUnits);
    const std::span<std::byte> bytes = std::as_writable_bytes(std::span(text));
    addFiller(bytes, used);
    // Done after the filler, so that line feeds copied by it are replaced too.
    std::ranges::replace(text, u'\n', u'\0');
    scrambleScoreBuffer(bytes);
    return text;
}

ScoresFault readScores(const std::string& name, std::span<LevelRecord> levels,
                       std::vector<LevelRecord>& notInstalled)
{
    const File file(name);
    if (!file)
        return fileExists(name) ? ScoresFault::Unreadable : ScoresFault::None;

    std::uint32_t crc = 0;
    std::u16string text(kBodyUnits, u'\0');
    const std::span<std::byte> body = std::as_writable_bytes(std::span(text));
    file->read(std::as_writable_bytes(std::span(&crc, 1)));
    // This also catches a file too short for its checksum, since nothing is then left for the
    // body.
    if (file->read(body) < body.size())
        return ScoresFault::Truncated;
    if (crc32Buffer(body) != crc)
        return ScoresFault::Checksum;

    scrambleScoreBuffer(body);
    return parseScores(text, levels, notInstalled);
}

const char* describe(ScoresFault fault)
{
    switch (fault) {
    case ScoresFault::Truncated:
        return "is cut short";
    case ScoresFault::Checksum:
        return "fails its checksum";
    case ScoresFault::Version:
        return "is of another version";
    default:
        return "is malformed";
    }
}

} // namespace

// Undoes itself because both passes swap only mirrored bytes and the inversion takes both bytes of
// a pair or neither. Byte 0 changes places with 65535 twice, so it ends where it was, inverted;
// byte 3 only moves, to 65532.
void scrambleScoreBuffer(std::span<std::byte> body)
{
    swapMirrored(body, kFirstSwapStride);
    for (std::size_t i = 0; i < body.size(); i += kInversionStride)
        body[i] = ~body[i];
    swapMirrored(body, kSecondSwapStride);
}

ScoresFile::ScoresFile() : name_(accountFileName(kScoresSuffix)) {}

bool ScoresFile::loadScores(std::span<LevelRecord> levels)
{
    if (name_.empty())
        return false; // the account's name is not known: no scores, and none saved
    const ScoresFault fault = readScores(name_, levels, notInstalled_);
    if (!notInstalled_.empty())
        logMessage(LogKind::Message,
                   "I/TKV scores file '%s' holds the tables of %zu levels that are not installed; "
                   "they are kept",
                   name_.c_str(), notInstalled_.size());
    // A file that does not exist is no fault either, so the first save may create it.
    if (fault == ScoresFault::None)
        return mayReplace_ = true;

    mayReplace_ = fault == ScoresFault::Unreadable
                      ? mayReplacePlayersFile(false, name_, "scores file", "scores")
                      : setAsideDamagedFile(name_, "scores file", describe(fault), "scores");
    return false;
}

bool ScoresFile::saveScores(std::span<LevelRecord> levels) const
{
    if (!mayReplace_)
        return false;

    std::u16string text = formatScores(levels, notInstalled_);
    if (text.size() > kBodyUnits) {
        logMessage(LogKind::Message, "%s '%s': the scores do not fit in it; the old file stays",
                   kModuleLostAFile, name_.c_str());
        return false;
    }

    // All is made before the draft is opened: a fault on the way leaves the old file as it was.
    const std::u16string body = makeBody(std::move(text));
    const std::uint32_t crc = crc32Buffer(std::as_bytes(std::span(body)));
    File file(name_, FileMode::Write);
    if (!file)
        return false;
    file->write(std::as_bytes(std::span(&crc, 1)));
    file->write(std::as_bytes(std::span(body)));
    file.commit();
    return true;
}

} // namespace ferrovane
