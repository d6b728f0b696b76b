#pragma once

#include <string>
#include <string_view>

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

/// A number of a wagon's file and the values that the game takes for it. The game skips a line whose number
/// lies outside, and the packer refuses it, so that a train drives as its author wrote it.
struct WagonNumberKey {
    std::string_view key;
    float WagonDef::*field;
    float lowest;
    float highest;
};

// Far beyond any real vehicle, and near enough that a train's length and braking distance stay walkable.
inline constexpr float kLongestWagonLength = 100'000;
inline constexpr float kFastestWagon = 1000;
inline constexpr float kWeakestWagonAcceleration = 0.05f;
inline constexpr float kStrongestWagonAcceleration = 1000;

inline constexpr WagonNumberKey kWagonNumberKeys[] = {
    {"d1", &WagonDef::d1, 0, kLongestWagonLength},
    {"d2", &WagonDef::d2, 1, kLongestWagonLength},
    {"d3", &WagonDef::d3, 1, kLongestWagonLength},
    {"fw_speed", &WagonDef::fwSpeed, 0, kFastestWagon},
    {"bw_speed", &WagonDef::bwSpeed, 0, kFastestWagon},
    {"fw_accel", &WagonDef::fwAccel, kWeakestWagonAcceleration, kStrongestWagonAcceleration},
    {"bw_accel", &WagonDef::bwAccel, kWeakestWagonAcceleration, kStrongestWagonAcceleration},
};

/// Set by the value 1.
struct WagonFlagKey {
    std::string_view key;
    bool WagonDef::*field;
};

inline constexpr WagonFlagKey kWagonFlagKeys[] = {
    {"electric", &WagonDef::electric},
    {"biohazard", &WagonDef::biohazard},
};

/// The rest of the line, as it stands.
struct WagonSoundKey {
    std::string_view key;
    std::string WagonDef::*field;
};

inline constexpr WagonSoundKey kWagonSoundKeys[] = {
    {"snd_go", &WagonDef::sndGo},           {"snd_slowdown", &WagonDef::sndSlowdown},
    {"snd_speedup", &WagonDef::sndSpeedup}, {"snd_idle", &WagonDef::sndIdle},
    {"snd_horn", &WagonDef::sndHorn},
};

} // namespace ferrovane
