/*
 * Wraps the host's files so that each one is closed or discarded when its owner goes, and passes a
 * few path queries to the host's file system. Reading a line goes through one template for both
 * character widths. A written file reaches its place only through commit; otherwise the destructor
 * discards it.
 */
#include "game/core/file.h"

#include "game/core/module.h"

#include <utility>

namespace ferrovane {
namespace {

template <typename Char>
std::optional<std::basic_string<Char>> readWith(bool (HostFile::*read)(std::span<Char>), HostFile& file,
                                                std::size_t bufferSize)
{
    std::basic_string<Char> line(bufferSize, Char{});
    if (file.eof() || !(file.*read)(line))
        return std::nullopt;
    // The host fills a buffer of fixed size, so the line is cut at its terminator: "abc" read
    // through 256 characters becomes a string of 3.
    line.resize(std::char_traits<Char>::length(line.c_str()));
    return line;
}

} // namespace

File::File(std::string_view path, FileMode mode)
    : file_(hostEngine().fileSystem().open(path, mode)), mode_(mode)
{
}

File::~File()
{
    if (!file_)
        return;
    if (mode_ == FileMode::Write)
        hostEngine().fileSystem().discard(file_);
    else
        hostEngine().fileSystem().close(file_);
}

std::optional<std::string> File::readLine(std::size_t bufferSize)
{
    // The file must have been opened, since the pointer is followed without a check.
    return readWith(&HostFile::readLine, *file_, bufferSize);
}

std::optional<std::u16string> File::readLineWide(std::size_t bufferSize)
{
    return readWith(&HostFile::readLineWide, *file_, bufferSize);
}

TextLines File::textLines(std::size_t longestLine) const
{
    return TextLines([file = file_](std::span<std::byte> buffer) { return file->read(buffer); }, longestLine);
}

void File::commit()
{
    // The pointer is cleared before the close begins, so the destructor cannot close or discard
    // the file a second time, even if the close throws.
    if (file_)
        hostEngine().fileSystem().close(std::exchange(file_, nullptr));
}

bool fileExists(std::string_view path)
{
    return hostEngine().fileSystem().exists(path);
}

std::optional<std::string> setAsidePlayersFile(std::string_view path)
{
    return hostEngine().fileSystem().setAside(path);
}

const std::string& dataRoot()
{
    return hostEngine().fileSystem().dataRoot();
}

} // namespace ferrovane
