#pragma once

#include "packer/pack_error.h"

#include <filesystem>
#include <vector>

namespace ferrovane::packer {

/// A line that names a sound for the wagon.
struct WagonSound {
    std::string key;
    /// As written, which the game may give an extension and backslashes.
    std::string name;
    SourcePlace place;
};

/// What a model and a layout have to agree with in the game's definition of its wagon.
struct WagonFile {
    /// From the front bogie, which is the model's origin, to the couplers' faces.
    float ahead = 200;
    float behind = 2700;
    bool isMotor = false;
    bool isElectric = false;
    bool isBiohazard = false;
    std::vector<WagonSound> sounds;
};

WagonFile readWagonFile(const std::filesystem::path& file);

} // namespace ferrovane::packer
