/*
 * Builds the 24-character header: 8 of signature, then two checksums of 8 digits.
 */
#include "base/data_file_header.h"

#include "base/crc32.h"
#include "base/format.h"
#include "base/path.h"

namespace ferrovane {

std::string signDataFile(std::string_view path, std::string_view text)
{
    // The second checksum covers the line feed too.
    const std::string contents = '\n' + std::string(text);
    return std::string(kDataFileSignature) +
           formatString("%08x%08x", crc32String(baseName(path)), crc32String(contents)) + contents;
}

} // namespace ferrovane
