#pragma once

#include "host/console.h"

namespace ferrovane::engine {

class Console;

struct TextureSettings {
    /// 0 bilinear, 1 trilinear, 2 to 5 anisotropic with 2 to 16 samples.
    int filter = 1;
    /// How many of the largest mipmaps go unused.
    int skippedLevels = 0;
    float mipmapBias = 0;

    friend bool operator==(const TextureSettings&, const TextureSettings&) = default;
};

struct Fog {
    Colour32 colour;
    bool isOn = false;
    /// The depths at which it begins and at which it hides everything.
    float start = 0;
    float end = 1;
};

/// The console's variables and commands that decide how the world looks.
class PictureSettings {
public:
    explicit PictureSettings(Console& console);

    TextureSettings textures() const;
    Fog fog() const;
    Colour32 ambientColour() const { return ambientColour_.colour(); }
    bool hasRealisticLighting() const;
    bool hasShadows() const { return shadows_.intValue != 0; }
    bool hasGlare() const { return glare_.intValue != 0; }
    /// How far away small scenery is still drawn.
    float detailDistance() const;

private:
    const CvarRecord& ambientColour_;
    const CvarRecord& fogColour_;
    const CvarRecord& fogStart_;
    const CvarRecord& fogEnd_;
    const CvarRecord& sceneMode_;
    const CvarRecord& fog_;
    const CvarRecord& shadows_;
    const CvarRecord& glare_;
    const CvarRecord& textureFilter_;
    const CvarRecord& textureQuality_;
    const CvarRecord& mipmapBias_;
    const CvarRecord& detailFactor_;
    const CvarRecord& forcedDetail_;
};

} // namespace ferrovane::engine
