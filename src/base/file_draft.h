#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

namespace ferrovane {

// How a file is replaced so that, whatever happens on the way, its place holds either the old file or the
// whole new one, with the old one's permissions. The game, the engine and the packer all save so.

/// The permissions that a file made from another one is to have: its mode and its group.
struct FilePermissions {
    mode_t mode;
    gid_t group;
};

/// Gives an open file those permissions. Where this account cannot give it that group, the group loses its
/// rights instead, so that the new file is never readable by more accounts than the old one.
bool givePermissions(int descriptor, const FilePermissions& kept) noexcept;

/// Where a save of a file goes. A file that is a link stays one, and the file that it leads to is replaced
/// whole. A link into a folder that another account can write is not followed: that account could read or
/// swap what is put there.
struct SavePlace {
    /// The file to replace; empty when the save is refused.
    std::string path;
    /// Why it is refused, in words that follow the file's name ("it links to ...").
    std::string refusal;
};
SavePlace savePlace(const std::string& path);

/// The folder's entries, such as a name that a rename just gave, on the disk.
bool syncFolder(const std::string& folder) noexcept;

/// A new file written beside the one that it is to replace, as its draft (see draftName), which takes the
/// file's place only once it is whole on the disk. The draft is made anew, never written through a file or a
/// link that stood under its name, with the old file's permissions, and readable by its owner alone until it
/// has them. Destroyed before it replaced the file, it takes its draft away and leaves the file as it was.
class FileDraft {
public:
    explicit FileDraft(const std::string& path);
    ~FileDraft();
    FileDraft(const FileDraft&) = delete;
    FileDraft& operator=(const FileDraft&) = delete;

    /// Whether the draft could be made; fault() says why not.
    bool isOpen() const { return draft_ != nullptr; }
    /// The system's number of the first thing that went wrong, or 0.
    int fault() const { return fault_; }
    const std::string& path() const { return path_; }
    /// The folder in which the file lies.
    const std::string& folder() const { return folder_; }

    void write(std::span<const std::byte> bytes);

    /// Puts what was written so far on the disk, and answers fault(): a disk that cannot take the draft shows
    /// itself here, while the old file is still in its place.
    int flush();

    /// Puts the draft on the disk and in the file's place, unless something went wrong on the way, and
    /// removes drafts of that file that programs which no longer run left behind. Answers fault(). The new
    /// name is on the disk only once the folder is synced: the caller does that, once for all it saves.
    int replace();

private:
    void check(bool succeeded);

    std::string path_;
    std::string draftPath_;
    std::string folder_;
    std::string name_;
    std::FILE* draft_ = nullptr;
    int fault_ = 0;
};

} // namespace ferrovane
