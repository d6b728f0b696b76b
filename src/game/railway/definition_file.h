#pragma once

#include "game/core/file.h"

namespace ferrovane {

/// Whether the signed file, named from the data root, is intact. If not, it is reported and the module ends.
bool verifyDefinitionFile(const std::string& path);

/// The lines of a track, wagon or substitution file. False when it could not be opened.
class DefinitionFile {
public:
    DefinitionFile(std::string path, std::size_t bufferSize);

    explicit operator bool() const { return static_cast<bool>(file_); }

    /// Passes over empty lines and those that begin with "#", as the header does.
    std::optional<std::string> nextLine();
    /// Logs, with the file's name and the line's number in the author's source, why the last line is skipped.
    void reportSkipped(const std::string& reason) const;

private:
    std::string path_;
    File file_;
    std::size_t bufferSize_;
    bool hasReadALine_ = false;
    /// Of the source that the packer signed: its signature line is not counted.
    int lineNumber_ = 0;
};

} // namespace ferrovane
