#include "packer/pack.h"

#include "base/user_folder_lock.h"
#include "packer/asked_names.h"
#include "packer/author_settings.h"
#include "packer/folder_replacement.h"
#include "packer/layout/levels.h"
#include "packer/pack_record.h"
#include "packer/sounds/sound_files.h"
#include "packer/textures.h"
#include "packer/ui_texts.h"
#include "packer/vehicles/train_sets.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ranges>

namespace ferrovane::packer {

namespace fs = std::filesystem;

namespace {

/// Whether the one path is the other or lies inside it. Both are resolved.
bool liesWithin(const fs::path& inner, const fs::path& outer)
{
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

void checkPlaces(const fs::path& sources, const fs::path& root, const std::optional<fs::path>& userFolder)
{
    if (liesWithin(root, sources))
        throw PackError({root},
                        fmt::format("is in the sources '{}': give the data root a folder apart from them",
                                    sources.string()));
    if (liesWithin(sources, root))
        throw PackError({root}, fmt::format("holds the sources '{}', and a data root is replaced whole",
                                            sources.string()));
    for (fs::path outer = root.parent_path(); outer.has_relative_path(); outer = outer.parent_path())
        if (holdsPackRecord(outer))
            throw PackError({root}, fmt::format("is in the data root '{}', which is replaced whole: give the "
                                                "new one a folder apart from it",
                                                outer.string()));
    if (holdsPackRecord(sources) || fs::exists(sources / "pkg_infos.dat"))
        throw PackError({sources}, "is a data root that the packer wrote, not sources: give the folder of "
                                   "sources that it was packed from, such as data/");
    if (!userFolder)
        return;
    const fs::path user = FolderReplacement::resolve(*userFolder);
    if (liesWithin(user, root))
        throw PackError({*userFolder}, "is in the data root, which is replaced whole");
    if (liesWithin(user, sources))
        throw PackError(
            {*userFolder},
            fmt::format("is in the sources '{}': give the game's user folder a place apart from them",
                        sources.string()));
    if (fs::exists(user) && !fs::is_directory(user))
        throw PackError({*userFolder},
                        "is no folder: give the folder that the game is played with, or a new one");
    // The settings file is written after the new data root is in place, so a folder that cannot take it is
    // refused before the pack begins.
    fs::path existing = user;
    while (!fs::exists(existing) && existing.has_relative_path())
        existing = existing.parent_path();
    if (!fs::is_directory(existing))
        throw PackError({*userFolder},
                        fmt::format("cannot be made, since '{}' is no folder", existing.string()));
    if (faccessat(AT_FDCWD, existing.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return;
    if (existing == user)
        throw PackError({*userFolder}, fmt::format("cannot be written: {}", std::strerror(errno)));
    throw PackError({*userFolder}, fmt::format("cannot be made, since the folder '{}' cannot be written: {}",
                                               existing.string(), std::strerror(errno)));
}

/// A game on the user folder saves at its end the settings that it read at its start, which would close again
/// the levels opened here. So the folder is refused while a game holds it, and held until the pack is over.
std::optional<UserFolderLock> holdUserFolder(const std::optional<fs::path>& userFolder)
{
    if (!userFolder)
        return std::nullopt;
    UserFolderLock lock(*userFolder);
    if (lock.isInUse())
        throw PackError({*userFolder}, std::string(kFolderInUse) + "; nothing was packed");
    return lock;
}

/// "a, b, c and 4 more".
std::string firstFew(const std::vector<UnpackedEntry>& strangers)
{
    constexpr std::size_t kShown = 5;
    std::vector<std::string> names;
    for (const UnpackedEntry& stranger : strangers | std::views::take(kShown))
        names.push_back(stranger.shown());
    if (strangers.size() <= kShown)
        return fmt::format("{}", fmt::join(names, ", "));
    return fmt::format("{} and {} more", fmt::join(names, ", "), strangers.size() - kShown);
}

/// The first source layout at the folder's top or in its levels/.
std::optional<fs::path> sourceLayoutIn(const fs::path& folder)
{
    std::vector<fs::path> layouts;
    for (const fs::path& place : {folder, folder / "levels"}) {
        std::error_code error;
        for (auto entry = fs::directory_iterator(place, error); !error && entry != fs::directory_iterator();
             entry.increment(error))
            if (entry->path().extension() == ".toml")
                layouts.push_back(entry->path().lexically_relative(folder));
    }
    if (layouts.empty())
        return std::nullopt;
    return std::ranges::min(layouts);
}

/// A data root is replaced whole, so an existing folder is replaced only while it holds nothing but what an
/// earlier pack wrote there, as that pack's record lists it.
void checkReplaceable(const fs::path& root)
{
    if (!fs::is_directory(root))
        return;
    if (access(root.c_str(), R_OK | X_OK) != 0)
        throw PackError({root}, fmt::format("cannot be read: {}", std::strerror(errno)));
    const std::vector<UnpackedEntry> strangers = notPackedIn(root);
    if (strangers.empty())
        return;
    if (const auto unreadable = std::ranges::find_if(
            strangers, [](const UnpackedEntry& stranger) { return !stranger.unreadable.empty(); });
        unreadable != strangers.end())
        throw PackError({root},
                        fmt::format("cannot be replaced, since '{}' in it cannot be read: {}; a data root "
                                    "is replaced only once all in it is seen to be as a pack wrote it",
                                    unreadable->name, unreadable->unreadable));
    if (const std::optional<fs::path> layout = sourceLayoutIn(root))
        throw PackError({root},
                        fmt::format("holds sources ('{}'), and a folder of sources is never a data "
                                    "root: give a new or empty folder, or a data root that the packer "
                                    "wrote",
                                    layout->generic_string()));
    if (!holdsPackRecord(root) && fs::exists(root / "keys.sc") && fs::exists(root / "pkg_infos.dat"))
        throw PackError({root}, "was packed by an earlier packer, which kept no record of what it wrote, so "
                                "files of yours in it cannot be told from its own: move out what you keep, "
                                "remove the folder, and pack again");
    throw PackError({root},
                    fmt::format("holds what no pack wrote there: {}; a data root is replaced whole, so "
                                "move them out of it, or give a new or empty folder",
                                firstFew(strangers)));
}

std::size_t countFiles(const fs::path& folder)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(fs::recursive_directory_iterator(folder),
                              [](const fs::directory_entry& entry) { return entry.is_regular_file(); }));
}

} // namespace

void packInto(const fs::path& sources, const DataRoot& root)
{
    packStrings(sources, root);
    packTrainSets(sources, root);
    packSounds(sources, root);
    packPresets(sources, root);
    packKeyScript(sources, root);
    packTextures(sources, root);
    packLevels(sources, root);
    checkAskedNames(sources, root);
}

PackSummary pack(const fs::path& sources, const fs::path& dataRoot, const std::optional<fs::path>& userFolder)
{
    const fs::path resolvedSources = FolderReplacement::resolve(sources);
    checkPlaces(resolvedSources, FolderReplacement::resolve(dataRoot), userFolder);
    const std::optional<UserFolderLock> userFolderLock = holdUserFolder(userFolder);
    PackSummary summary{.levels = menuLevels(sources)};
    if (userFolder && summary.levels.empty())
        throw PackError({sources / "levels"}, "there is no level to open");
    std::optional<OpenedLevels> settings;
    if (userFolder)
        settings.emplace(*userFolder, summary.levels.back() + ".pkg");
    checkReplaceable(FolderReplacement::resolve(dataRoot));

    FolderReplacement replacement(dataRoot);
    packInto(sources, DataRoot(replacement.draft(), replacement.place()));
    writePackRecord(replacement.draft());
    summary.root = replacement.place();
    summary.files = countFiles(replacement.draft());
    // The author may have saved a file into the old folder while the new one was packed.
    checkReplaceable(replacement.place());
    // The player's settings change only once the levels that they open are there, but a user folder that
    // cannot take them is found before the data root is replaced.
    if (settings)
        settings->prepare();
    replacement.commit();
    if (settings) {
        summary.settings = settings->write();
        summary.settingsUnsynced = settings->unsynced();
    }
    return summary;
}

std::string PackSummary::text() const
{
    std::string text = fmt::format("Wrote {} files to {}, with {} levels in the menu: {}\n", files,
                                   root.string(), levels.size(), fmt::join(levels, ", "));
    if (settings)
        text += fmt::format("Wrote {}: played with --user-dir {}, the game has every level open\n",
                            settings->string(), settings->parent_path().string());
    if (settingsUnsynced)
        text += *settingsUnsynced + "\n";
    return text;
}

} // namespace ferrovane::packer
