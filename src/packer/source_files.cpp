#include "packer/source_files.h"

#include "base/text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ferrovane::packer {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream || !fs::is_regular_file(file))
        throw PackError({file}, "cannot be read");
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return std::move(bytes).str();
}

std::string readText(const fs::path& file)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string text = readFile(file);
    if (text.starts_with(kByteOrderMark))
        text.erase(0, kByteOrderMark.size());
    std::erase(text, '\r');

    SourcePlace place{file};
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        if (encodeUtf8(decodeUtf8(line)) != line)
            throw PackError(place, "the text is not UTF-8");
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
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

std::string nameBelow(const fs::path& folder, const fs::path& file)
{
    return file.lexically_relative(folder).replace_extension().generic_string();
}

} // namespace ferrovane::packer
