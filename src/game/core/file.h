#pragma once

#include "base/text_lines.h"
#include "host/files.h"

#include <memory>
#include <optional>

namespace ferrovane {

/// A file of the host's, which is closed when this goes. False when it could not be opened.
class File {
public:
    explicit File(std::string_view path, FileMode mode = FileMode::Read);

    explicit operator bool() const { return file_ != nullptr; }
    HostFile* operator->() const { return file_.get(); }

    // The next line, read through a buffer of that size with its terminator; nothing at the file's end.
    std::optional<std::string> readLine(std::size_t bufferSize);
    std::optional<std::u16string> readLineWide(std::size_t bufferSize);
    /// The lines of a player's file, in whichever common encoding it was saved; the file must outlive them.
    TextLines textLines(std::size_t longestLine) const;

private:
    struct Closer {
        void operator()(HostFile* file) const;
    };

    std::unique_ptr<HostFile, Closer> file_;
};

bool fileExists(std::string_view path);

/// Copies a damaged player's file beside it; the copy's name, or nothing when it could not be made.
std::optional<std::string> setAsidePlayersFile(std::string_view path);

/// Ends in a slash.
const std::string& dataRoot();

} // namespace ferrovane
