#pragma once

#include <filesystem>

namespace ferrovane::packer {

/// A folder that is filled beside its place, and then takes that place whole, or vanishes. Until `commit`,
/// whatever stood in the place is left as it was. A place that is a link keeps the link: the folder that it
/// leads to is the one replaced.
class FolderReplacement {
public:
    /// The folder that a place names, with every link on its way resolved, whether it exists or not.
    static std::filesystem::path resolve(const std::filesystem::path& place);

    /// Throws a PackError, before anything is made, when the draft cannot be made beside the place or the
    /// old folder could not be removed after it. Folders that it makes on the way to the place go with the
    /// draft. Work folders that killed packs left beside the place go at once.
    explicit FolderReplacement(const std::filesystem::path& place);
    /// Removes the draft unless it was committed.
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    /// The folder to fill.
    const std::filesystem::path& draft() const { return draft_; }
    /// The folder that is replaced, with every link on its way resolved.
    const std::filesystem::path& place() const { return place_; }

    /// Puts the draft in the place, with the old folder's permissions, and only then removes what stood
    /// there. Throws a PackError when the draft cannot be put there; the place is then as it was.
    void commit();

private:
    /// Throws a PackError, with the draft in place, when the old folder cannot be removed whole.
    void removeOld(const std::filesystem::path& old) const;

    std::filesystem::path place_;
    std::filesystem::path draft_;
    /// The outermost folder made on the way, if any.
    std::filesystem::path madeOnTheWay_;
    bool committed_ = false;
};

} // namespace ferrovane::packer
