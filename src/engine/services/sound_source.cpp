/*
 * Each source owns one voice in the shared sounds: most setters write to it directly, while
 * starting and stopping go through its handle.
 */
#include "engine/services/sound_source.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

// The player listens from high above, so sources carry much farther than real ones.
constexpr SoundEmitterParams kOrdinaryReach{.minDistance = 2500};
constexpr SoundEmitterParams kLoudspeakerReach{.minDistance = 10000};

} // namespace

SoundSourceObject::SoundSourceObject(Sounds& sounds)
    : sounds_(sounds), handle_(sounds.add({.place = kOrdinaryReach, .source = this})),
      voice_(*sounds.findVoice(handle_))
{
}

void SoundSourceObject::play(bool loop)
{
    // A named file that is missing gives a null clip, so the source stays silent and does not fall
    // back on its group.
    voice_.clip = clip_ ? *clip_ : sounds_.findClip(groupSound_);
    sounds_.start(handle_, loop);
}

void SoundSourceObject::setVolume(int volume)
{
    // Volumes are hundredths of a decibel: -600 gives 10^-0.3, about half the gain. Above 0 counts
    // as 0.
    constexpr float kHundredthsPerDecade = 2000; // 20 dB
    voice_.gain = volume <= kSilent
                      ? 0
                      : std::pow(10.0f, static_cast<float>(std::min(volume, 0)) / kHundredthsPerDecade);
}

void SoundSourceObject::setEffect(std::string_view name)
{
    // An unknown name leaves the earlier choice; the voice changes only in applyEffects.
    if (name == "waves_reverb")
        nextEffect_ = SoundEffect::Reverb;
    else if (name == "echo")
        nextEffect_ = SoundEffect::Echo;
    else if (name == "chorus")
        nextEffect_ = SoundEffect::Chorus;
}

void SoundSourceObject::setOption(bool carriesFar)
{
    voice_.place = carriesFar ? kLoudspeakerReach : kOrdinaryReach;
}

} // namespace ferrovane::engine
