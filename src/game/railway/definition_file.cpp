/*
 * Checks a definition file's signature and hands out its meaningful lines one at a time. nextLine
 * keeps the count that reportSkipped logs, so a line must be reported before the next one is read.
 */
#include "game/railway/definition_file.h"

#include "base/data_file_header.h"
#include "game/core/integrity.h"
#include "game/core/log.h"

namespace ferrovane {

bool verifyDefinitionFile(const std::string& path)
{
    const bool intact = checkDataFileSignature(dataRoot() + path);
    if (!intact)
        reportCorruptDataFile(path);
    return intact;
}

DefinitionFile::DefinitionFile(std::string path, std::size_t bufferSize)
    : path_(std::move(path)), file_(path_), bufferSize_(bufferSize)
{
}

std::optional<std::string> DefinitionFile::nextLine()
{
    while (auto line = file_.readLine(bufferSize_)) {
        // The signature is the packer's line, not the author's: numbers count the lines of the source.
        const bool isSignature = !hasReadALine_ && line->starts_with(kDataFileSignature);
        hasReadALine_ = true;
        if (isSignature)
            continue;
        ++lineNumber_;
        if (!line->empty() && !line->starts_with('#'))
            return line;
    }
    return std::nullopt;
}

void DefinitionFile::reportSkipped(const std::string& reason) const
{
    logMessage(LogKind::DataError, "%s, line %d skipped: %s", path_.c_str(), lineNumber_, reason.c_str());
}

} // namespace ferrovane
