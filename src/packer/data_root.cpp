/*
 * Writes files into the data root. Signed text, UTF-16 text and pictures are turned into bytes
 * first, and then take the same way as plain bytes: prepare checks the name and makes the folders,
 * write fills the file, and fail words what the system refused.
 */
#include "packer/data_root.h"

#include "base/data_file_header.h"
#include "base/path.h"
#include "base/text.h"
#include "packer/pack_error.h"
#include "packer/picture.h"

#include <fmt/core.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace ferrovane::packer {

void DataRoot::write(std::string_view name, std::string_view bytes) const
{
    const std::filesystem::path path = prepare(name);
    // Cleared so that a failure that sets no errno is not blamed on an older one.
    errno = 0;
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    // Buffered bytes may fail only when they are flushed, so the test has to come after the close.
    file.close();
    if (!file)
        fail(name, errno != 0 ? std::strerror(errno) : "");
}

void DataRoot::writeSigned(std::string_view name, std::string_view text) const
{
    write(name, signDataFile(name, text));
}

void DataRoot::writeUtf16(std::string_view name, std::string_view text) const
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : decodeUtf8(text)) {
        // Low byte first, as the mark FF FE announces: U+20AC becomes AC 20.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    write(name, bytes);
}

void DataRoot::writeTexture(std::string_view name, const Picture& picture) const
{
    write("textures/" + std::string(name) + ".png", encodePng(picture));
}

bool DataRoot::holds(std::string_view name) const
{
    return std::filesystem::is_regular_file(folder_ / name);
}

std::filesystem::path DataRoot::prepare(std::string_view name) const
{
    std::filesystem::path path = folder_ / name;
    // Joining a name such as "/x" drops the root's folder altogether, so the check has to come
    // before any folder is made.
    if (name.starts_with('/') || !staysInsideFolder(name))
        throw PackError({path}, "lies outside the data root");

    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        fail(std::filesystem::path(name).parent_path().string(), error.message());
    return path;
}

void DataRoot::fail(std::string_view name, std::string_view reason) const
{
    const std::string why = reason.empty() ? "" : ": " + std::string(reason);
    // With shown_ set, the error stands at that path and gives the file by its name inside the
    // root.
    if (shown_.empty())
        throw PackError({folder_ / name}, "cannot be written" + why);
    throw PackError({shown_}, fmt::format("'{}' cannot be written{}", name, why));
}

} // namespace ferrovane::packer
