#pragma once

#include "game/railway/trains/sound_state.h"
#include "game/railway/trains/wagon_model.h"

#include <array>

namespace ferrovane {

class SmokeEmitter;

/// A wagon's chimney smoke and the steam at its sides, as far as its model has anchors for them.
class WagonSmoke {
public:
    void build(const WagonModel& model, SceneNode& wagonNode, ObjectLayer layer);
    void setSmokeForState(SoundState state) const;
    /// The chimney does not smoke in a tunnel.
    void setInTunnel(bool inTunnel) const;

private:
    SmokeEmitter* smoke_ = nullptr;
    std::array<SmokeEmitter*, 2> steam_{};
};

} // namespace ferrovane
