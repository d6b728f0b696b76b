#pragma once

#include "base/player_files.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ferrovane {

class HostFile {
public:
    /// Whether nothing is left to read. Always false on a file opened for writing.
    virtual bool eof() const = 0;
    /// Answers the number of bytes read.
    virtual std::size_t read(std::span<std::byte> buffer) = 0;
    virtual void write(std::span<const std::byte> bytes) = 0;
    /// One UTF-16 line, zero-terminated and without its LF or CR LF; what does not fit is dropped.
    /// False when there was no line left.
    virtual bool readLineWide(std::span<char16_t> buffer) = 0;
    /// The same for a narrow line.
    virtual bool readLine(std::span<char> buffer) = 0;
    /// Adds the line end. False when the line could not be written.
    virtual bool writeLineWide(std::u16string_view line) = 0;
    /// Adds the line end.
    virtual void writeLine(std::string_view line) = 0;

protected:
    ~HostFile() = default;
};

enum class FileMode { Read = 0, Write = 1 };

/// A path is a relative name or begins with dataRoot. The two folders are kept apart: one of the player's
/// own files (isPlayersFile) is read from and written to the user's folder, and no file of the data root
/// ever stands in for it, whether or not the player has one yet; every other relative name is a data file,
/// read from the data root only, and nothing in the user's folder stands in for it. No path leads out of
/// these two.
class FileSystem {
public:
    /// Null when the file cannot be opened. A relative name is written only when it is one of the player's
    /// own files.
    virtual HostFile* open(std::string_view path, FileMode mode) = 0;
    /// Only now does a written file replace the old one, and only if every write succeeded and is on the
    /// disk.
    virtual void close(HostFile* file) = 0;
    /// Closes a file without keeping what was written to it: the old file stays as it was.
    virtual void discard(HostFile* file) = 0;
    /// For one of the player's own files, whether anything at all stands in its place, so that a file that
    /// is there but cannot be read is told from one that is missing.
    virtual bool exists(std::string_view path) const = 0;
    /// Copies one of the player's own files, one that was read and found damaged, beside it under the first
    /// of its copies' names that is free (setAsideName), never more readable than the file itself. Answers
    /// the copy's name; nothing when the whole file could not be copied, and then no copy is left.
    virtual std::optional<std::string> setAside(std::string_view path) = 0;
    /// From now on none of the player's own files is written or copied: this run keeps them all as they
    /// are, and each that it would have saved is said to be lost.
    virtual void keepPlayersFiles() = 0;
    /// Ends in a slash.
    virtual const std::string& dataRoot() const = 0;

protected:
    ~FileSystem() = default;
};

} // namespace ferrovane
