/*
 * Keeps one OpenGL texture for each id, filled when it is first bound. A texture that Textures
 * knows as made is uploaded again whenever its revision has changed; others are read once. Binding
 * resets a copy's idle count, which sweep raises until the copy is dropped.
 */
#include "engine/video/texture_cache.h"

namespace ferrovane::engine {
namespace {

// Counted in sweeps: at 60 a second, this is one minute.
constexpr int kLongestIdleFrames = 3600;

Image placeholder()
{
    constexpr int kSide = 16;
    constexpr int kSquare = 4;
    Image image{kSide, kSide};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.pixels.push_back((x / kSquare + y / kSquare) % 2 ? Colour32{96, 96, 96, 255}
                                                                   : Colour32{200, 96, 200, 255});
    return image;
}

void upload(Image image, bool withMipmaps)
{
    premultiply(image);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // Without mipmaps the texture must be told that level 0 is its last, or a mipmapping filter
    // would find it incomplete and sample black.
    if (withMipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

} // namespace

void premultiply(Image& image)
{
    // The 127 rounds to the nearest: 200 at alpha 130 gives 26127 / 255 = 102, where plain
    // division would give 101.
    for (Colour32& pixel : image.pixels)
        for (std::uint8_t* channel : {&pixel.red, &pixel.green, &pixel.blue})
            *channel = static_cast<std::uint8_t>((*channel * pixel.alpha + 127) / 255);
}

void TextureCache::bind(int id)
{
    const auto [entry, isNew] = copies_.try_emplace(id);
    Copy& copy = entry->second;
    copy.idleFrames = 0;
    glBindTexture(GL_TEXTURE_2D, copy.texture);

    // Looked up only once, so what it points to must live as long as the copy.
    if (isNew)
        copy.made = textures_.findMade(names_.nameOf(id));
    if (copy.made && copy.revision != copy.made->revision) {
        upload(copy.made->image, false);
        copy.revision = copy.made->revision;
    } else if (isNew) {
        upload(read(id), true);
    }
}

void TextureCache::sweep()
{
    for (auto& [id, copy] : copies_)
        ++copy.idleFrames;
    // A copy bound every frame never counts past 1 here.
    std::erase_if(copies_, [](const auto& entry) { return entry.second.idleFrames > kLongestIdleFrames; });
}

Image TextureCache::read(int id)
{
    if (id == 0)
        return {1, 1, {kWhite}};
    return textures_.load(names_.nameOf(id)).value_or(placeholder());
}

} // namespace ferrovane::engine
