/*
 * Checks the signed data files against the name and contents that their headers record, and folds
 * the checksums of those that match into one number. computeDataFingerprint scans the data root
 * and then its "wagons" folder. Both scans append to one list, so the order in which files are met
 * decides the result. Reads go through openDataFile, which keeps them inside the data root.
 */
#include "game/core/integrity.h"

#include "base/crc32.h"
#include "base/data_file_header.h"
#include "base/path.h"
#include "game/core/file.h"
#include "game/core/log.h"
#include "game/core/module.h"

#include <boost/filesystem/directory.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

namespace ferrovane {
namespace {

namespace fs = boost::filesystem;

// A refused path gives a stream that was never opened, so callers see the same failure as for a
// missing file.
std::ifstream openDataFile(const std::string& path)
{
    boost::system::error_code error;
    if (!path.starts_with(dataRoot()) || !staysInsideFolder(path.substr(dataRoot().size())) ||
        !fs::is_regular_file(path, error))
        return {};
    return std::ifstream(path, std::ios::binary);
}

std::vector<fs::path> entriesByName(const std::string& folder)
{
    std::vector<fs::path> entries;
    boost::system::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(entry->path());
    // The directory iterator promises no order, and the fingerprint changes with the order of the
    // checksums.
    std::sort(entries.begin(), entries.end());
    return entries;
}

void scanDataFile(const std::string& path, std::vector<std::uint32_t>& checksums, bool report)
{
    if (!path.ends_with(".dat") && !path.ends_with(".cfg"))
        return;
    if (checkDataFileSignature(path)) {
        logMessage(LogKind::Message, "%s", path.c_str());
        // Runs from offset 0 and so covers the header too, unlike the sum that the signature check
        // makes.
        checksums.push_back(crc32File(path, 0));
    } else if (report) {
        reportCorruptDataFile(path);
    }
}

} // namespace

std::uint32_t crc32File(const std::string& path, std::size_t offset)
{
    std::ifstream file = openDataFile(path);
    if (!file.is_open())
        return 0;

    file.seekg(static_cast<std::streamoff>(offset));
    std::uint32_t crc = crc32Buffer({});
    std::array<char, 4096> block{};
    // The last block may be short: a file of 5000 bytes gives 4096, then 904 with the stream
    // already failed, then 0, which ends the loop.
    while (file.read(block.data(), block.size()).gcount() > 0)
        crc = crc32Buffer(std::as_bytes(std::span(block).first(file.gcount())), crc);
    return crc;
}

bool checkDataFileSignature(const std::string& path)
{
    std::string header(kDataFileHeaderSize, '\0');
    if (!openDataFile(path).read(header.data(), kDataFileHeaderSize) ||
        !header.starts_with(kDataFileSignature))
        return false;

    unsigned nameCrc = 0;
    unsigned contentsCrc = 0;
    // Two runs of eight hex digits follow the signature: "0123abcd89abcdef" gives 0x0123abcd for
    // the name and 0x89abcdef for the contents. A renamed file therefore fails even when its
    // contents are intact.
    return std::sscanf(&header[kDataFileSignature.size()], "%8x%8x", &nameCrc, &contentsCrc) == 2 &&
           nameCrc == crc32String(baseName(path)) && contentsCrc == crc32File(path, kDataFileHeaderSize);
}

void reportCorruptDataFile(const std::string& path)
{
    logMessage(LogKind::DataError, "Corrupted data file '%s'!", path.c_str());
    moduleRunning = false;
}

void scanDataFiles(const std::string& folder, std::vector<std::uint32_t>& checksums, ScanOptions options)
{
    for (const fs::path& entry : entriesByName(folder)) {
        boost::system::error_code error;
        if (!fs::is_directory(entry, error))
            scanDataFile(entry.string(), checksums, options.report);
        else if (options.recursive && !fs::is_symlink(entry, error)) // a link could lead round in a circle
            scanDataFiles(entry.string(), checksums, options);
    }
}

std::uint32_t computeDataFingerprint()
{
    std::vector<std::uint32_t> checksums;
    scanDataFiles(dataRoot(), checksums, {});
    // Here a corrupt file ends the module; in the root itself it is only left out of the sum.
    scanDataFiles(dataRoot() + "wagons", checksums, {.recursive = true, .report = true});
    return crc32Buffer(std::as_bytes(std::span(checksums)));
}

} // namespace ferrovane
