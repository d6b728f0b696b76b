#pragma once

#include "base/vector.h"

#include <array>
#include <cfloat>
#include <string_view>

namespace ferrovane {

enum class SoundChannel : int { Sounds = 0, Music = 1 };

using SoundHandle = int;
inline constexpr SoundHandle kNoSound = -1;

/// Where a one-shot 3D sound is, and how far it carries.
struct SoundEmitterParams {
    Vec4 position{0, 0, 0, 1};
    Vec4 velocity{0, 0, 0, 0};
    Vec4 direction{0, 0, 1, 0};
    /// Nearer than this it is no louder.
    float minDistance = 100;
    /// Farther than this it is not heard.
    float maxDistance = FLT_MAX;
    float insideConeAngle = 360;
    float outsideConeAngle = 360;
    int outsideVolume = -500;
};

/// Options of a one-shot sound that are the host's business. The module always passes these.
struct PlayOptions {
    std::array<int, 6> words{0, 0, 0, 0, 1, 0};
};

struct SoundOpenFlags {
    bool preloaded = false;
    bool ownVolume = false;
    /// A stream plays on the music channel, as does everything from the folder "music".
    bool streamed = false;
};

class HostSound {
public:
    /// From 0 to 1. Ends a fade.
    virtual void setVolume(SoundChannel channel, float volume) = 0;
    virtual void fadeVolume(SoundChannel channel, float from, float to, float seconds) = 0;
    virtual void setListener(const Vec4& position, const Vec4& velocity, const Vec4& forward, const Vec4& up,
                             int flags = 0) = 0;
    /// Called once at start-up; the values are the host's business.
    virtual void configure(float value, int mode) = 0;
    /// Also without a sound device, a sound plays for its length.
    virtual bool isPlaying(SoundHandle handle) const = 0;
    virtual void play3D(std::string_view name, const SoundEmitterParams& params,
                        PlayOptions options = {}) = 0;
    virtual void play(std::string_view name, PlayOptions options = {}) = 0;
    // A handle that names nothing, kNoSound included, is passed over by these four.
    virtual void start(SoundHandle handle, bool loop) = 0;
    virtual void stop(SoundHandle handle) = 0;
    /// Writes kNoSound into the handle.
    virtual void release(SoundHandle& handle) = 0;
    /// From 0 to 1.
    virtual void setSourceVolume(SoundHandle handle, float volume) = 0;
    /// On failure the handle becomes kNoSound.
    virtual bool open(std::string_view name, SoundHandle& handle, SoundOpenFlags flags) = 0;

protected:
    ~HostSound() = default;
};

} // namespace ferrovane
