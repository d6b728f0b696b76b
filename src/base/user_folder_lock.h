#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ferrovane {

/// What a program says when it leaves alone a user folder that a game holds, be it a second game or the
/// packer: the sentence goes on with what that program does instead.
inline constexpr std::string_view kFolderInUse =
    "another game is using this user folder, and the two would undo each other's saves";

/// Holds a user folder for one program alone, for as long as the object lives. Each game saves at its end
/// what it read at its start, so two games on one folder would undo each other's records and settings. The
/// hold is the system's advisory lock on the folder itself: it puts no file among the player's, and it goes
/// with the process however that ends, killed or not.
class UserFolderLock {
public:
    /// Tries once, and does not wait for another holder to let go.
    explicit UserFolderLock(const std::filesystem::path& folder);
    ~UserFolderLock();
    UserFolderLock(UserFolderLock&& other) noexcept;
    UserFolderLock& operator=(UserFolderLock&&) = delete;

    /// Whether another program holds the folder, so that this one must leave its files alone.
    bool isInUse() const { return inUse_; }
    /// Why the folder could not be held though nobody else holds it, such as a missing folder or a file
    /// system that has no such locks; empty when it is held or in use.
    const std::string& fault() const { return fault_; }

private:
    int descriptor_ = -1;
    bool inUse_ = false;
    std::string fault_;
};

} // namespace ferrovane
