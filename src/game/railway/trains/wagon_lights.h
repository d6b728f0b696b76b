#pragma once

#include "game/railway/trains/wagon_model.h"

#include <array>
#include <vector>

namespace ferrovane {

class Train;

/// The three lamps of a leading wagon, with the glowing volumes before them.
class HeadLights {
public:
    /// The fog factor above which a driver lights them by day.
    static constexpr float kThickFog = 0.4f;

    void build(const WagonModel& model, SceneNode& wagonNode);
    /// The first lamp is the main beam.
    void setOn(bool mainBeam, bool others) const;
    /// The volumes show in fog, and faintly at night.
    void setHaze(float dayFraction, float fog) const;

private:
    Mask* createLightVolume(const WagonModel& model, std::string_view anchorName, std::string_view volumeName,
                            SceneNode& wagonNode);

    std::array<Light*, 3> lights_{};
    std::array<Mask*, 3> volumeMasks_{};
    /// The model's own: one for all wagons.
    Material* volumeMaterial_ = nullptr;
};

/// The warning lamps of a motor wagon that carries a biohazard.
class Flares {
public:
    void build(const WagonModel& model, SceneNode& wagonNode);
    void blink(const Train& train) const;

private:
    std::vector<Light*> flares_;
};

} // namespace ferrovane
