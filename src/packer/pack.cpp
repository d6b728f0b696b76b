#include "packer/pack.h"

#include "packer/author_settings.h"
#include "packer/folder_replacement.h"
#include "packer/layout/levels.h"
#include "packer/sounds/sound_files.h"
#include "packer/textures.h"
#include "packer/ui_texts.h"
#include "packer/vehicles/train_sets.h"

#include <fmt/core.h>
#include <fmt/format.h>

#include <algorithm>

namespace ferrovane::packer {

namespace fs = std::filesystem;

namespace {

/// Whether the one path is the other or lies inside it. Both are resolved.
bool liesWithin(const fs::path& inner, const fs::path& outer)
{
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

/// A data root is replaced whole, so it may hold nothing but what the packer wrote.
void checkPlaces(const fs::path& sources, const fs::path& root, const std::optional<fs::path>& userFolder)
{
    if (liesWithin(root, sources))
        throw PackError({root},
                        fmt::format("is in the sources '{}': give the data root a folder apart from them",
                                    sources.string()));
    if (liesWithin(sources, root))
        throw PackError({root}, fmt::format("holds the sources '{}', and a data root is replaced whole",
                                            sources.string()));
    // Every data root has the key script.
    if (fs::is_directory(root) && !fs::is_empty(root) && !fs::exists(root / "keys.sc"))
        throw PackError({root}, "holds files but is no data root, and a data root is replaced whole: give a "
                                "new or empty folder, or an earlier data root");
    if (userFolder && liesWithin(FolderReplacement::resolve(*userFolder), root))
        throw PackError({*userFolder}, "is in the data root, which is replaced whole");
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
}

PackSummary pack(const fs::path& sources, const fs::path& dataRoot, const std::optional<fs::path>& userFolder)
{
    const fs::path resolvedSources = FolderReplacement::resolve(sources);
    checkPlaces(resolvedSources, FolderReplacement::resolve(dataRoot), userFolder);
    PackSummary summary{.levels = menuLevels(sources)};
    if (userFolder && summary.levels.empty())
        throw PackError({sources / "levels"}, "there is no level to open");

    FolderReplacement replacement(dataRoot);
    packInto(sources, DataRoot(replacement.draft()));
    summary.root = replacement.place();
    summary.files = countFiles(replacement.draft());
    if (userFolder)
        summary.settings = openLevelsUpTo(*userFolder, summary.levels.back() + ".pkg");
    replacement.commit();
    return summary;
}

std::string PackSummary::text() const
{
    std::string text = fmt::format("Wrote {} files to {}, with {} levels in the menu: {}\n", files,
                                   root.string(), levels.size(), fmt::join(levels, ", "));
    if (settings)
        text += fmt::format("Wrote {}: played with --user-dir {}, the game has every level open\n",
                            settings->string(), settings->parent_path().string());
    return text;
}

} // namespace ferrovane::packer
