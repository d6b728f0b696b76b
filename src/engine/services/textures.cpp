/*
 * Finds picture files by name and decodes them, remembering for each name its size or its failure.
 * A load asks for the size first, so a name already known as bad costs neither another file access
 * nor a second log line. Decoded pixels go to the caller, while made textures live in a map of
 * their own that size and load do not consult.
 */
#include "engine/services/textures.h"

#include "base/path.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

#include <fmt/core.h>
#include <stb_image.h>

#include <cstring>

namespace ferrovane::engine {
namespace {

constexpr int kLongestSide = 8192;

} // namespace

std::optional<TextureSize> Textures::size(std::string_view name)
{
    if (const auto known = sizes_.find(name); known != sizes_.end())
        return known->second;

    // The entry exists before the file is looked at and stays empty on failure, which keeps a bad
    // name from being logged again.
    std::optional<TextureSize>& size = sizes_[std::string(name)];
    const std::optional<std::string> path = locate(name);
    TextureSize found;
    if (!path)
        log_.write(fmt::format("missing texture '{}'", name));
    else if (!stbi_info(path->c_str(), &found.width, &found.height, nullptr) || found.width > kLongestSide ||
             found.height > kLongestSide)
        log_.write(fmt::format("broken texture '{}'", name));
    else
        size = found;
    return size;
}

std::optional<Image> Textures::load(std::string_view name)
{
    if (!size(name))
        return std::nullopt;

    Image image;
    stbi_uc* bytes =
        stbi_load(locate(name).value_or("").c_str(), &image.width, &image.height, nullptr, STBI_rgb_alpha);
    if (!bytes) {
        log_.write(fmt::format("broken texture '{}'", name));
        // The header was readable but the pixels were not, so the size is withdrawn and later
        // calls fail at once.
        sizes_[std::string(name)].reset();
        return std::nullopt;
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    std::memcpy(image.pixels.data(), bytes, image.pixels.size() * sizeof(Colour32));
    stbi_image_free(bytes);
    return image;
}

const MadeTexture* Textures::findMade(std::string_view name) const
{
    const auto found = made_.find(name);
    return found != made_.end() ? &found->second : nullptr;
}

std::optional<std::string> Textures::locate(std::string_view name) const
{
    return files_.locate("textures/" + resourceStem(name) + ".png");
}

} // namespace ferrovane::engine
