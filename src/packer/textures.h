#pragma once

#include "packer/data_root.h"
#include "packer/picture.h"
#include "packer/toml_value.h"

#include <map>
#include <optional>

namespace ferrovane::packer {

/// Draws each textures/NAME.svg as the texture NAME. textures/variants.toml lists those that make several
/// textures, restyled or cut up. A file whose name begins with "_" only holds parts for others to use.
void packTextures(const std::filesystem::path& sources, const DataRoot& root);

/// The game shows each level the sky "skyboxNN_cubic", NN being the level's number: level002's in the intro
/// and level001's in the training level and from level100 on. Each is textures/skybox.svg drawn with the
/// styles of a variant that textures/variants.toml lists under [skies].
class Skies {
public:
    static constexpr std::string_view kDefault = "clear";

    explicit Skies(const std::filesystem::path& sources);

    /// Draws the sky that the level's layout chooses with `sky`, or the default. Refuses a variant that is
    /// not listed, and one that differs from the sky of a level that shares the texture.
    void paint(const std::string& level, const TomlValue& layout, const DataRoot& root);

private:
    struct Painted {
        std::string variant;
        std::string level;
    };

    std::filesystem::path picture_;
    std::optional<TomlValue> list_;
    std::map<std::string, Picture, std::less<>> drawn_;
    /// By the name of the texture.
    std::map<std::string, Painted, std::less<>> painted_;
};

} // namespace ferrovane::packer
