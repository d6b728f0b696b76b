/*
 * Rewrites the player's settings file with a new line for the unlocked level, in three steps. The
 * constructor reads the old file and builds the whole new text in memory; prepare makes the
 * missing folders and writes a draft; write swaps the draft in, after running prepare itself if
 * there is no draft yet. Until that swap the old file stays in place, and the destructor clears up
 * what was made for a swap that never came.
 */
#include "packer/author_settings.h"

#include "base/file_draft.h"
#include "base/player_files.h"
#include "base/text.h"
#include "base/text_lines.h"
#include "packer/pack_error.h"
#include "packer/source_files.h"

#include <algorithm>
#include <cstring>
#include <span>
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
        if (!text.empty() && !text.starts_with(kUnlockedKey))
            kept.append(text).append("\r\n");
    }
    // The loop's end does not tell a damaged file from a finished one. Without this check, the
    // lines read so far would take the place of the whole file.
    if (lines.fault() != TextFault::None)
        throw PackError({file}, std::string(describeTextFault(lines.fault())) + "; it is left as it is");
    return kept;
}

/// The bare name of the settings file of the account that runs the packer.
std::string settingsName(const fs::path& userFolder)
{
    const Account account = lookUpAccount();
    if (!account.fault.empty())
        throw PackError({userFolder}, "cannot tell which settings file is the player's: the account's name "
                                      "cannot be looked up (" +
                                          account.fault + "); nothing is written there");
    return userFileName(kSettingsSuffix, account.name);
}

} // namespace

OpenedLevels::OpenedLevels(const fs::path& userFolder, std::string_view package)
    : file_(userFolder / settingsName(userFolder))
{
    // Asks about a link itself and not its target, so a link that leads nowhere still goes to be
    // read and is not taken for a missing file.
    text_ = fs::exists(fs::symlink_status(file_)) ? otherSettings(file_) : "";
    text_ += std::string(kUnlockedKey) + std::to_string(levelNameHash(package)) + "\r\n";
}

OpenedLevels::~OpenedLevels()
{
    // The draft goes first, since a folder that still holds its file could not be removed.
    draft_.reset();
    std::error_code error;
    // Only while they are empty: anything that came into them since stays.
    for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
        fs::remove(*folder, error);
}

void OpenedLevels::prepare()
{
    const SavePlace place = savePlace(file_.string());
    if (!place.refusal.empty())
        throw PackError({file_}, "cannot be written: " + place.refusal);
    std::error_code error;
    // Climbs from the innermost folder to the first that is there, putting each missing one in
    // front: with only /a there, /a/b/c gives /a/b and then /a/b/c, the order in which they can be
    // made.
    for (fs::path folder = fs::path(place.path).parent_path();
         !folder.empty() && !fs::exists(fs::symlink_status(folder)); folder = folder.parent_path())
        madeFolders_.insert(madeFolders_.begin(), folder);
    for (const fs::path& folder : madeFolders_)
        if (!fs::create_directory(folder, error) && error)
            throw PackError({folder}, "cannot be made: " + error.message());

    draft_ = std::make_unique<FileDraft>(place.path);
    // The byte order mark comes first, as the text goes out as UTF-16 in the machine's own byte
    // order.
    const std::u16string wide = u'\uFEFF' + decodeUtf8(text_);
    draft_->write(std::as_bytes(std::span(wide)));
    if (draft_->flush() != 0)
        throw PackError({file_}, std::string("cannot be written: ") + std::strerror(draft_->fault()));
}

fs::path OpenedLevels::write()
{
    if (!draft_)
        prepare();
    if (draft_->replace() != 0)
        throw PackError({file_}, std::string("cannot be written: ") + std::strerror(draft_->fault()));
    // The file lives in these folders from now on, so the destructor has to leave them. A failed
    // sync after this is only noted, not thrown, as the swap is already done.
    madeFolders_.clear();
    if (!syncFolder(draft_->folder()))
        unsynced_ = "The folder '" + draft_->folder() + "' cannot be synced to the disk (" +
                    std::strerror(errno) +
                    "): the file is in place, but may yet be lost if the machine stops soon";
    return fs::absolute(file_);
}

} // namespace ferrovane::packer
