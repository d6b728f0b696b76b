#pragma once

#include <filesystem>

namespace ferrovane::packer {

/// What a model and a layout have to agree with in the game's definition of its wagon.
struct WagonFile {
    /// From the front bogie, which is the model's origin, to the couplers' faces.
    float ahead = 200;
    float behind = 2700;
    bool isMotor = false;
    bool isElectric = false;
    bool isBiohazard = false;
};

WagonFile readWagonFile(const std::filesystem::path& file);

} // namespace ferrovane::packer
