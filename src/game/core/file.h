#pragma once

#include "base/text_lines.h"
#include "host/files.h"

#include <optional>

namespace ferrovane {

/// A file of the host's, which is closed when this goes. False when it could not be opened.
/// What is written replaces the old file only at commit: a file opened for writing that goes without it,
/// as on the way out of a fault, leaves the old file as it was.
class File {
public:
    explicit File(std::string_view path, FileMode mode = FileMode::Read);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    explicit operator bool() const { return file_ != nullptr; }
    HostFile* operator->() const { return file_; }

    // The next line, read through a buffer of that size with its terminator; nothing at the file's end.
    std::optional<std::string> readLine(std::size_t bufferSize);
    std::optional<std::u16string> readLineWide(std::size_t bufferSize);
    /// The lines of a player's file, in whichever common encoding it was saved; the file must outlive them.
    TextLines textLines(std::size_t longestLine) const;

    /// Closes the file; one that was written takes the old one's place, if every write succeeded.
    void commit();

private:
    HostFile* file_;
    FileMode mode_;
};

bool fileExists(std::string_view path);

/// Copies a damaged player's file beside it; the copy's name, or nothing when it could not be made.
std::optional<std::string> setAsidePlayersFile(std::string_view path);

/// Ends in a slash.
const std::string& dataRoot();

} // namespace ferrovane
