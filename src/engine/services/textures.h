#pragma once

#include "base/colour.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::engine {

class Files;
class Log;

struct Image {
    int width = 0;
    int height = 0;
    /// Row by row from the top; alpha is not multiplied in.
    std::vector<Colour32> pixels;
};

struct TextureSize {
    int width = 0;
    int height = 0;
};

/// A picture that the engine makes itself, such as a font's glyphs.
struct MadeTexture {
    Image image;
    /// Its maker raises this after every change.
    std::uint64_t revision = 0;
};

/// Finds textures by name. A missing or broken one is logged once.
class Textures {
public:
    Textures(const Files& files, Log& log) : files_(files), log_(log) {}

    /// Reads only the file's header, and only once, so asking is also a cheap way to check a name.
    std::optional<TextureSize> size(std::string_view name);
    /// Decodes the file. The pixels are not kept here.
    std::optional<Image> load(std::string_view name);

    /// The made texture of that name, empty at first. It never moves.
    MadeTexture& make(std::string_view name) { return made_[std::string(name)]; }
    const MadeTexture* findMade(std::string_view name) const;

private:
    std::optional<std::string> locate(std::string_view name) const;

    const Files& files_;
    Log& log_;
    std::map<std::string, std::optional<TextureSize>, std::less<>> sizes_;
    std::map<std::string, MadeTexture, std::less<>> made_;
};

} // namespace ferrovane::engine
