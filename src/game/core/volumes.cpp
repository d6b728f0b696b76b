/*
 * Turns the volumes kept in the settings into gains for the host's two sound channels. Setting a
 * volume writes the settings first and then sends the host the gain read back from them. Fades
 * start or end at that same gain, so the stored volumes survive a fade or a silence.
 */
#include "game/core/volumes.h"

#include "game/core/module.h"
#include "game/core/settings_file.h"

#include <algorithm>

namespace ferrovane {
namespace {

struct Channel {
    SoundChannel id;
    std::string_view key;
    int defaultVolume;
};

constexpr Channel kSounds{SoundChannel::Sounds, "VOLUME", 50};
constexpr Channel kMusic{SoundChannel::Music, "MUSIC VOLUME", 40};

int volumeOf(const Channel& channel, const SettingsFile& settings)
{
    // An absent key gives the channel's default, and a stored number is held to 0 to 100: 130
    // counts as 100, -5 as 0.
    return std::clamp(settings.getSettingInt(channel.key).value_or(channel.defaultVolume), 0, Volumes::kFull);
}

float gainOf(const Channel& channel, const SettingsFile& settings)
{
    return static_cast<float>(volumeOf(channel, settings)) * 0.01f;
}

void setVolume(const Channel& channel, SettingsFile& settings, int volume)
{
    // Stored before gainOf reads it back, or the host would get the old volume.
    settings.setSettingInt(channel.key, volume);
    host().sound().setVolume(channel.id, gainOf(channel, settings));
}

} // namespace

int Volumes::soundVolume() const
{
    return volumeOf(kSounds, settings_);
}

int Volumes::musicVolume() const
{
    return volumeOf(kMusic, settings_);
}

void Volumes::setSoundVolume(int volume)
{
    setVolume(kSounds, settings_, volume);
}

void Volumes::setMusicVolume(int volume)
{
    setVolume(kMusic, settings_, volume);
}

void Volumes::fadeOut(float seconds) const
{
    for (const Channel& channel : {kSounds, kMusic})
        host().sound().fadeVolume(channel.id, gainOf(channel, settings_), 0, seconds);
}

void Volumes::fadeIn(float seconds) const
{
    for (const Channel& channel : {kSounds, kMusic})
        host().sound().fadeVolume(channel.id, 0, gainOf(channel, settings_), seconds);
}

void Volumes::silence()
{
    for (const Channel& channel : {kSounds, kMusic})
        host().sound().setVolume(channel.id, 0);
}

} // namespace ferrovane
