#include "packer/pack_record.h"

#include "base/crc32.h"
#include "packer/data_root.h"
#include "packer/pack_error.h"
#include "packer/source_files.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace ferrovane::packer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader =
    "ferrovane-pack wrote what follows; it replaces this folder only while the folder holds nothing else";
constexpr std::string_view kFolder = "folder";

/// An entry's name on one line of the record, with backslashes and line feeds escaped.
std::string recordedName(const fs::path& name)
{
    std::string line;
    for (const char c : name.generic_string()) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
}

std::optional<std::uint32_t> checksumOf(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::array<char, 1 << 16> block;
    std::uint32_t checksum = 0xFFFFFFFF;
    while (stream.read(block.data(), block.size()) || stream.gcount() > 0)
        checksum = crc32Buffer(
            std::as_bytes(std::span(block.data(), static_cast<std::size_t>(stream.gcount()))), checksum);
    if (stream.bad())
        return std::nullopt;
    return checksum;
}

/// How the record describes an entry: "folder", or "file SIZE CHECKSUM". Anything else, such as a link, has
/// no description that a pack writes; a file that cannot be read has none either.
std::optional<std::string> describe(const fs::directory_entry& entry)
{
    const fs::file_status status = entry.symlink_status();
    if (fs::is_directory(status))
        return std::string(kFolder);
    if (!fs::is_regular_file(status))
        return std::nullopt;
    const std::optional<std::uint32_t> checksum = checksumOf(entry.path());
    if (!checksum)
        return std::nullopt;
    return fmt::format("file {} {:08x}", entry.file_size(), *checksum);
}

/// The record's descriptions by name, or nothing when the folder holds no record.
std::optional<std::map<std::string, std::string, std::less<>>> readRecord(const fs::path& folder)
{
    const fs::path file = folder / kPackRecordName;
    // Asked before it is opened: a pipe of that name would hold the pack up.
    if (!fs::is_regular_file(fs::symlink_status(file)))
        return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    const std::string text = std::move(bytes).str();
    const std::vector<std::string_view> lines = splitLines(text);
    if (lines.empty() || lines.front() != kHeader)
        return std::nullopt;

    std::map<std::string, std::string, std::less<>> record;
    for (const std::string_view line : std::span(lines).subspan(1))
        if (const std::size_t tab = line.rfind('\t'); tab != std::string_view::npos)
            record.emplace(line.substr(0, tab), line.substr(tab + 1));
    return record;
}

/// An entry's name as the author would look for it.
std::string shownName(const fs::directory_entry& entry, const fs::path& name)
{
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status))
        return name.generic_string() + " (a link)";
    return name.generic_string() + (fs::is_directory(status) ? "/" : "");
}

bool canBeListed(const fs::path& folder)
{
    return access(folder.c_str(), R_OK | X_OK) == 0;
}

/// Why a packed file or folder cannot be read.
std::string whyUnreadable(const fs::directory_entry& entry)
{
    if (!entry.is_directory() && !fs::is_regular_file(entry.symlink_status()))
        return "it is no plain file";
    if (access(entry.path().c_str(), entry.is_directory() ? R_OK | X_OK : R_OK) != 0)
        return std::strerror(errno);
    return "it could not be read to its end";
}

/// How an entry that the record names differs from what was packed there: nothing when it does not, an empty
/// note when it is of another kind, as its shown name says.
std::optional<UnpackedEntry> changeOf(const fs::directory_entry& entry, std::string_view recorded)
{
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status) || fs::is_directory(status) != (recorded == kFolder))
        return UnpackedEntry{};
    const auto unreadable = [&entry] { return UnpackedEntry{{}, " (cannot be read)", whyUnreadable(entry)}; };
    if (fs::is_directory(status))
        return canBeListed(entry.path()) ? std::nullopt : std::optional(unreadable());
    const std::optional<std::string> now = describe(entry);
    if (!now)
        return unreadable();
    if (*now != recorded)
        return UnpackedEntry{{}, " (changed since it was packed)"};
    return std::nullopt;
}

} // namespace

void writePackRecord(const fs::path& root)
{
    std::vector<std::string> lines;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const fs::path name = entry.path().lexically_relative(root);
        if (name == kPackRecordName)
            continue;
        const std::optional<std::string> description = describe(entry);
        if (!description)
            throw PackError({entry.path()}, "cannot be read back");
        lines.push_back(recordedName(name) + '\t' + *description);
    }
    std::ranges::sort(lines);

    std::string text(kHeader);
    for (const std::string& line : lines)
        text.append("\n").append(line);
    DataRoot(root).write(kPackRecordName, text + '\n');
}

bool holdsPackRecord(const fs::path& folder)
{
    return readRecord(folder).has_value();
}

std::vector<UnpackedEntry> notPackedIn(const fs::path& folder)
{
    std::vector<UnpackedEntry> strangers;
    const auto byName = [](const UnpackedEntry& one, const UnpackedEntry& other) {
        return one.name < other.name;
    };
    const auto record = readRecord(folder);
    if (!record) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            strangers.push_back({shownName(entry, entry.path().filename())});
        std::ranges::sort(strangers, byName);
        return strangers;
    }

    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator();
         ++entry) {
        const fs::path name = entry->path().lexically_relative(folder);
        if (name == kPackRecordName)
            continue;
        const auto recorded = record->find(recordedName(name));
        std::optional<UnpackedEntry> change =
            recorded == record->end() ? UnpackedEntry{} : changeOf(*entry, recorded->second);
        if (!change)
            continue;
        change->name = shownName(*entry, name);
        strangers.push_back(std::move(*change));
        entry.disable_recursion_pending();
    }
    std::ranges::sort(strangers, byName);
    return strangers;
}

} // namespace ferrovane::packer
