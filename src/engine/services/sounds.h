#pragma once

#include "host/object.h"
#include "host/sound.h"

#include <map>
#include <optional>
#include <string>

namespace ferrovane::engine {

class Files;
class Log;
class Time;

/// A sound file.
struct Clip {
    std::string path;
    double seconds = 0;
};

enum class SoundEffect { None, Reverb, Echo, Chorus };

/// One sound as it should be heard. A sound device only mirrors these, so the game goes the same without one.
struct Voice {
    const Clip* clip = nullptr;
    SoundChannel channel = SoundChannel::Sounds;
    float gain = 1;
    SoundEffect effect = SoundEffect::None;
    /// For a 3D sound.
    std::optional<SoundEmitterParams> place;
    /// The source whose node the sound follows, if any: then that gives the place's position.
    const RegistryObject* source = nullptr;

    bool loops = false;
    /// Nothing while stopped.
    std::optional<double> startedAt;
    /// Tells one start from the next, also within a frame.
    std::uint64_t starts = 0;
    /// Nobody holds its handle, so it goes when it ends.
    bool isOneShot = false;
};

struct Listener {
    Vec3 position;
    Vec3 forward{0, 0, 1};
    Vec3 up = kUp;
};

class Sounds final : public HostSound {
public:
    Sounds(const Files& files, const Time& time, Log& log) : files_(files), time_(time), log_(log) {}

    void setVolume(SoundChannel channel, float volume) override { fadeVolume(channel, volume, volume, 0); }
    void fadeVolume(SoundChannel channel, float from, float to, float seconds) override;
    void setListener(const Vec4& position, const Vec4& velocity, const Vec4& forward, const Vec4& up,
                     int flags = 0) override;
    void configure(float /*value*/, int /*mode*/) override {}
    bool isPlaying(SoundHandle handle) const override;
    void play3D(std::string_view name, const SoundEmitterParams& params, PlayOptions options = {}) override;
    void play(std::string_view name, PlayOptions options = {}) override;
    void start(SoundHandle handle, bool loop) override;
    void stop(SoundHandle handle) override;
    void release(SoundHandle& handle) override;
    void setSourceVolume(SoundHandle handle, float volume) override;
    bool open(std::string_view name, SoundHandle& handle, SoundOpenFlags flags) override;

    /// Null, with one log line, for a sound that is missing or broken. A clip never moves.
    const Clip* findClip(std::string_view name);
    SoundHandle add(const Voice& voice);
    /// Null for a handle that names nothing. A voice stays where it is until it is released.
    Voice* findVoice(SoundHandle handle);
    /// Drops the one-shots that have ended.
    void sweep();

    const std::map<SoundHandle, Voice>& voices() const { return voices_; }
    bool isPlaying(const Voice& voice) const;
    /// At this moment of a fade.
    float volume(SoundChannel channel) const;
    const Listener& listener() const { return listener_; }

private:
    struct Fade {
        float from = 1;
        float to = 1;
        double startedAt = 0;
        double seconds = 0;
    };

    std::optional<Clip> readClip(std::string_view name) const;
    void playOnce(std::string_view name, const std::optional<SoundEmitterParams>& place);

    const Files& files_;
    const Time& time_;
    Log& log_;
    std::map<std::string, std::optional<Clip>, std::less<>> clips_;
    std::map<SoundHandle, Voice> voices_;
    SoundHandle lastHandle_ = 0;
    std::array<Fade, 2> fades_;
    Listener listener_;
};

} // namespace ferrovane::engine
