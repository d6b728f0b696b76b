#include "packer/author_settings.h"

#include "base/player_files.h"
#include "base/text.h"
#include "base/text_lines.h"
#include "packer/data_root.h"
#include "packer/pack_error.h"
#include "packer/source_files.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ferrovane::packer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUnlockedKey = "UNLOCKED MAP=";

/// The lines of a settings file as UTF-8, without the one that opens levels. The file may be in any encoding
/// that the game reads; one that the game would find damaged is left alone.
std::string otherSettings(const fs::path& file)
{
    // As long as the game's longest.
    constexpr std::size_t kLongestLine = 1024;
    const std::string bytes = readFile(file);
    std::size_t position = 0;
    TextLines lines(
        [&](std::span<std::byte> buffer) {
            const std::size_t size = std::min(buffer.size(), bytes.size() - position);
            std::memcpy(buffer.data(), bytes.data() + position, size);
            position += size;
            return size;
        },
        kLongestLine);
    std::string kept;
    while (const std::optional<std::u16string> line = lines.next()) {
        const std::string text = encodeUtf8(*line);
        const std::size_t split = text.find('=');
        if (!text.empty() && (split == std::string::npos || split == 0))
            lines.markMalformed();
        if (!text.empty() && !text.starts_with(kUnlockedKey))
            kept.append(text).append("\r\n");
    }
    if (lines.fault() != TextFault::None)
        throw PackError({file}, std::string(describeTextFault(lines.fault())) + "; it is left as it is");
    return kept;
}

} // namespace

OpenedLevels::OpenedLevels(const fs::path& userFolder, std::string_view package)
    : folder_(userFolder), name_(userFileName(kSettingsSuffix))
{
    const fs::path file = folder_ / name_;
    text_ = fs::exists(fs::symlink_status(file)) ? otherSettings(file) : "";
    text_ += std::string(kUnlockedKey) + std::to_string(levelNameHash(package)) + "\r\n";
}

fs::path OpenedLevels::write() const
{
    // The player's file is replaced only by one that was written whole, and never through a link. The draft
    // bears this process's number, as the game's do, so that a game ending meanwhile leaves it alone.
    const fs::path file = folder_ / name_;
    const std::string draft = draftName(name_);
    std::error_code error;
    fs::remove(folder_ / draft, error);
    DataRoot(folder_).writeUtf16(draft, text_);
    fs::rename(folder_ / draft, file, error);
    if (error)
        throw PackError({file}, "cannot be written: " + error.message());
    return fs::absolute(file);
}

} // namespace ferrovane::packer
