#pragma once

#include <functional>
#include <map>
#include <string>

namespace ferrovane {

/// What a wagon's file says. The defaults make a coach.
struct WagonDef {
    // In centimetres, each from the front bogie.
    float d1 = 200;  ///< to the front coupling
    float d2 = 2500; ///< to the rear bogie
    float d3 = 2700; ///< to the rear coupling
    // In km/h.
    float fwSpeed = 0;
    float bwSpeed = 0;
    // In m/s².
    float fwAccel = 5;
    float bwAccel = 2;
    bool electric = false;
    bool biohazard = false;
    std::string sndGo;
    std::string sndSlowdown;
    std::string sndSpeedup;
    /// Without it the motor is silent.
    std::string sndIdle;
    std::string sndHorn;

    bool isMotor() const { return fwSpeed != 0 && bwSpeed != 0; }
};

class WagonDefRegistry {
public:
    static WagonDefRegistry& instance();

    /// Reads the file in the level's wagonset the first time. From then on the name alone finds it, for
    /// the life of the module. Null when the file is missing or corrupt, which ends the module.
    const WagonDef* get(std::string_view name);

private:
    std::map<std::string, WagonDef, std::less<>> definitions_;
};

} // namespace ferrovane
