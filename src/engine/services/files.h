#pragma once

#include "host/files.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ferrovane::engine {

class Log;
class OpenFile;

class Files final : public FileSystem {
public:
    /// The user's folder is made by checkUserFolder, or when the first file is written to it.
    Files(const std::filesystem::path& dataRoot, const std::filesystem::path& userFolder, Log& log);
    ~Files();

    HostFile* open(std::string_view path, FileMode mode) override;
    /// Also after a fault of its own, such as memory running out, a file that could not be saved is said.
    void close(HostFile* file) override;
    void discard(HostFile* file) override;
    bool exists(std::string_view path) const override;
    const std::string& dataRoot() const override { return dataRoot_; }
    std::optional<std::string> setAside(std::string_view path) override;
    void keepPlayersFiles() override { keepsPlayersFiles_ = true; }

    /// Puts on the disk the folders in which files were saved since the last call, so that their new names
    /// are there too: one sync a folder for all the files that a run saves at its end. A folder that cannot
    /// be synced is said, but its files are saved.
    void syncSavedFolders() noexcept;

    /// Makes the user's folder and tries to write in it. A folder that cannot be written fails the run at
    /// once, so that the player hears of it before playing.
    void checkUserFolder();

    /// Where the file that a read would open lies.
    std::optional<std::string> locate(std::string_view path) const;
    /// All of its bytes.
    std::optional<std::string> read(std::string_view path) const;

private:
    /// Null when it is none of the open files.
    std::unique_ptr<OpenFile> takeOpenFile(HostFile* file) noexcept;
    /// Where the path leads: a relative name into the user's folder when it is one of the player's own
    /// files, else into the data root.
    std::optional<std::string> resolve(std::string_view path) const;
    /// Whether the path names one of the player's own files.
    bool isPlayers(std::string_view path) const;
    /// Says why a file that is there cannot be read. One of the player's own will not be saved by this run:
    /// that fails it.
    void reportIfUnreadable(std::string_view path) const;
    /// A fault that costs the player a file fails the run.
    void report(const std::string& fault, bool losesPlayersFile) const;

    std::string dataRoot_;
    std::string userFolder_;
    Log& log_;
    std::vector<std::unique_ptr<OpenFile>> openFiles_;
    /// Of the files saved since the folders were last synced.
    std::vector<std::string> unsyncedFolders_;
    bool keepsPlayersFiles_ = false;
};

/// All the bytes of a file anywhere; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace ferrovane::engine
