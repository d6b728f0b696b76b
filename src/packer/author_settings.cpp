#include "packer/author_settings.h"

#include "base/player_files.h"
#include "base/text.h"
#include "packer/data_root.h"
#include "packer/pack_error.h"
#include "packer/source_files.h"

namespace ferrovane::packer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUnlockedKey = "UNLOCKED MAP=";

/// The lines of a settings file as UTF-8, without the one that opens levels.
std::string otherSettings(const fs::path& file)
{
    const std::string bytes = readFile(file);
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    std::string kept;
    const std::string text = encodeUtf8(units);
    for (std::string_view line : splitLines(text)) {
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty() && !line.starts_with(kUnlockedKey))
            kept.append(line).append("\r\n");
    }
    return kept;
}

} // namespace

fs::path openLevelsUpTo(const fs::path& userFolder, std::string_view package)
{
    const std::string name = userFileName(kSettingsSuffix);
    const fs::path file = userFolder / name;
    std::string text = fs::exists(fs::symlink_status(file)) ? otherSettings(file) : "";
    text += std::string(kUnlockedKey) + std::to_string(levelNameHash(package)) + "\r\n";

    // The player's file is replaced only by one that was written whole, and never through a link.
    const std::string draft = name + ".new";
    std::error_code error;
    fs::remove(userFolder / draft, error);
    DataRoot(userFolder).writeUtf16(draft, text);
    fs::rename(userFolder / draft, file, error);
    if (error)
        throw PackError({file}, "cannot be written: " + error.message());
    return fs::absolute(file);
}

} // namespace ferrovane::packer
