#include "packer/source_files.h"

#include "base/text.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ferrovane::packer {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file)
{
    // Opening a pipe would wait for a writer, and a device may never end: only a plain file is read.
    std::error_code error;
    if (fs::exists(file, error) && !fs::is_regular_file(file, error))
        throw PackError({file}, "cannot be read: it is no plain file");
    errno = 0;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw PackError({file}, fmt::format("cannot be read: {}", std::strerror(errno != 0 ? errno : EIO)));
    if (!fs::is_regular_file(file))
        throw PackError({file}, "cannot be read: it is no plain file");
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return std::move(bytes).str();
}

std::string readText(const fs::path& file)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Far more than any layout or picture takes, and little enough to hold with all that is made of it.
    constexpr std::uintmax_t kLargestText = std::uintmax_t{16} << 20;
    constexpr double kBytesPerMegabyte = 1 << 20;
    std::error_code unknownSize;
    if (const std::uintmax_t size = fs::file_size(file, unknownSize); !unknownSize && size > kLargestText)
        throw PackError({file}, fmt::format("is {:.0f} MB, and a source is a text of {:.0f} MB at most",
                                            static_cast<double>(size) / kBytesPerMegabyte,
                                            static_cast<double>(kLargestText) / kBytesPerMegabyte));
    std::string text = readFile(file);
    if (text.starts_with(kByteOrderMark))
        text.erase(0, kByteOrderMark.size());
    std::erase(text, '\r');

    SourcePlace place{file};
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        const std::u16string characters = decodeUtf8(line);
        if (encodeUtf8(characters) != line)
            throw PackError(place, "the text is not UTF-8");
        // Unseen in an editor and in a message, and the game's reading of a line would stop at a NUL.
        const auto control = std::ranges::find_if(
            characters, [](char16_t c) { return (c < u' ' && c != u'\t') || c == u'\x7F'; });
        if (control != characters.end())
            throw PackError(place, fmt::format("column {} holds the control character U+{:04X}; a text holds "
                                               "none but tabs",
                                               control - characters.begin() + 1, static_cast<int>(*control)));
    }
    return text;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        lines.push_back(text.substr(0, text.find('\n')));
        text.remove_prefix(std::min(lines.back().size() + 1, text.size()));
    }
    return lines;
}

std::vector<fs::path> listFiles(const fs::path& folder, std::string_view extension)
{
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    // A folder that cannot be read is named, rather than the one above it where the walk stood.
    fs::path entered = folder;
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->is_directory(error))
            entered = entry->path();
        else if (entry->is_regular_file(error) &&
                 (extension.empty() || entry->path().extension() == extension))
            files.push_back(entry->path());
    }
    if (error)
        throw PackError({access(entered.c_str(), R_OK | X_OK) == 0 ? folder : entered},
                        fmt::format("cannot be read: {}", error.message()));
    std::ranges::sort(files);
    return files;
}

std::string nameBelow(const fs::path& folder, const fs::path& file)
{
    return file.lexically_relative(folder).replace_extension().generic_string();
}

} // namespace ferrovane::packer
