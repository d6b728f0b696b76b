#pragma once

#include "base/colour.h"

#include <string>

namespace ferrovane::packer {

/// How triangles are drawn. The default shows their vertex colours, lit and opaque.
/// Within a package equal materials are one; give them different names to keep them apart.
struct Material {
    std::string name;
    Colour32 colour = kWhite;
    std::string texture;
    std::string sky;
    bool lit = true;
    bool blended = false;
    bool additive = false;
    bool doubleSided = false;

    friend bool operator==(const Material&, const Material&) = default;
};

/// An opaque colour from 0xRRGGBB.
constexpr Colour32 rgb(std::uint32_t hex)
{
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex), 255};
}

/// Darker below 1 and lighter above, with the same alpha.
inline Colour32 shade(Colour32 colour, float factor)
{
    Colour32 shaded = colour.scale(factor);
    shaded.alpha = colour.alpha;
    return shaded;
}

} // namespace ferrovane::packer
