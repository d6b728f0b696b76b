#pragma once

#include "engine/audio/output.h"
#include "engine/audio/player.h"
#include "engine/services/devices.h"

#include <map>

namespace ferrovane::engine {

class Engine;

/// Makes the engine's voices heard for as long as it lives. When there are more than it can play, the
/// nearest win, and one that comes back into earshot goes on from where it would be by now.
class Mixer final : public AudioDevice {
public:
    static constexpr std::size_t kMostVoices = 48;

    /// On the system's sound device. Without one: null, and a line in the log.
    static std::unique_ptr<Mixer> open(Engine& engine);

    Mixer(Engine& engine, std::unique_ptr<Output> output);
    ~Mixer() override;

    void mix() override;

private:
    struct Heard {
        SoundHandle handle;
        const Voice* voice;
        Vec3 position;
        float distance; ///< 0 for a 2D sound
    };

    void placeListener() const;
    void chooseVoices();
    std::optional<Vec3> positionOf(const Voice& voice) const;
    void adjust(ALuint source, const Heard& heard) const;

    Engine& engine_;
    std::unique_ptr<Output> output_;
    std::vector<Heard> heard_;
    std::map<SoundHandle, Player> players_;
};

} // namespace ferrovane::engine
