/*
 * Keeps the voices that should be heard and works out from the clock which of them still play;
 * nothing here outputs audio. Names become clips through a cache, and clips become voices that are
 * reached by handle. Starting a voice stamps the time, and stopping it takes the stamp away.
 * One-shots that have ended stay in the map until a sweep.
 */
#include "engine/services/sounds.h"

#include "base/path.h"
#include "engine/services/files.h"
#include "engine/services/log.h"
#include "engine/services/time.h"

#include <fmt/core.h>

#include <new>
#include <sndfile.hh>

namespace ferrovane::engine {

void Sounds::fadeVolume(SoundChannel channel, float from, float to, float seconds)
{
    // This replaces the channel's earlier fade outright, so the volume jumps to `from` even if
    // that one was midway.
    fades_.at(static_cast<std::size_t>(channel)) = {clampFloat(from, 0, 1), clampFloat(to, 0, 1), time_.now(),
                                                    seconds};
}

float Sounds::volume(SoundChannel channel) const
{
    const Fade& fade = fades_.at(static_cast<std::size_t>(channel));
    const double elapsed = time_.now() - fade.startedAt;
    // A fade of zero seconds counts as over at once, so the division never meets a zero. One
    // second into a two-second fade from 1 to 0 gives 0.5.
    return elapsed < fade.seconds ? std::lerp(fade.from, fade.to, static_cast<float>(elapsed / fade.seconds))
                                  : fade.to;
}

void Sounds::setListener(const Vec4& position, const Vec4& /*velocity*/, const Vec4& forward, const Vec4& up,
                         int /*flags*/)
{
    listener_ = {position.xyz(), forward.xyz(), up.xyz()};
}

bool Sounds::isPlaying(SoundHandle handle) const
{
    const auto found = voices_.find(handle);
    return found != voices_.end() && isPlaying(found->second);
}

bool Sounds::isPlaying(const Voice& voice) const
{
    // A clip of 2.5 seconds started at 10 has ended at 12.5; a looping one plays until it is
    // stopped.
    return voice.clip && voice.startedAt &&
           (voice.loops || time_.now() < *voice.startedAt + voice.clip->seconds);
}

void Sounds::play3D(std::string_view name, const SoundEmitterParams& params, PlayOptions /*options*/)
{
    playOnce(name, params);
}

void Sounds::play(std::string_view name, PlayOptions /*options*/)
{
    playOnce(name, std::nullopt);
}

void Sounds::playOnce(std::string_view name, const std::optional<SoundEmitterParams>& place)
{
    if (const Clip* clip = findClip(name))
        start(add({.clip = clip, .place = place, .isOneShot = true}), false);
}

void Sounds::start(SoundHandle handle, bool loop)
{
    if (Voice* voice = findVoice(handle)) {
        voice->loops = loop;
        voice->startedAt = time_.now();
        ++voice->starts;
    }
}

void Sounds::stop(SoundHandle handle)
{
    if (Voice* voice = findVoice(handle))
        voice->startedAt.reset();
}

void Sounds::release(SoundHandle& handle)
{
    voices_.erase(handle);
    handle = kNoSound;
}

void Sounds::setSourceVolume(SoundHandle handle, float volume)
{
    if (Voice* voice = findVoice(handle))
        voice->gain = clampFloat(volume, 0, 1);
}

bool Sounds::open(std::string_view name, SoundHandle& handle, SoundOpenFlags flags)
{
    handle = kNoSound; // also when memory runs out on the way
    const Clip* clip = findClip(name);
    const bool isMusic = flags.streamed || name.starts_with("music/");
    const SoundChannel channel = isMusic ? SoundChannel::Music : SoundChannel::Sounds;
    handle = clip ? add({.clip = clip, .channel = channel}) : kNoSound;
    return clip != nullptr;
}

const Clip* Sounds::findClip(std::string_view name)
{
    auto known = clips_.find(name);
    if (known == clips_.end())
        known = clips_.emplace(name, readClip(name)).first;
    // A failed read is kept as an empty entry, so a missing sound is searched for and logged once.
    // If reading throws, nothing is kept and the next call tries again.
    const std::optional<Clip>& clip = known->second;
    return clip ? &*clip : nullptr;
}

std::optional<Clip> Sounds::readClip(std::string_view name) const
{
    if (name.empty())
        return std::nullopt;

    // The .ogg goes first, and a broken one ends the search without a look at the .wav.
    for (const char* extension : {".ogg", ".wav"}) {
        const std::optional<std::string> path = files_.locate("sounds/" + resourceStem(name) + extension);
        if (!path)
            continue;
        const SndfileHandle file(*path);
        if (!file) // the handle's own memory: the sound itself may be whole
            throw std::bad_alloc();
        // The length must be known and positive, since isPlaying reckons with it: 88200 frames at
        // a rate of 44100 last 2 seconds.
        if (!file.error() && file.frames() > 0 && file.frames() < SF_COUNT_MAX && file.samplerate() > 0)
            return Clip{*path, static_cast<double>(file.frames()) / file.samplerate()};
        log_.write(fmt::format("broken sound '{}'", name));
        return std::nullopt;
    }
    log_.write(fmt::format("missing sound '{}'", name));
    return std::nullopt;
}

SoundHandle Sounds::add(const Voice& voice)
{
    // Numbers only count up, so the handle of a released voice is not handed to a later one.
    voices_[++lastHandle_] = voice;
    return lastHandle_;
}

Voice* Sounds::findVoice(SoundHandle handle)
{
    const auto found = voices_.find(handle);
    return found != voices_.end() ? &found->second : nullptr;
}

void Sounds::sweep()
{
    std::erase_if(voices_,
                  [this](const auto& entry) { return entry.second.isOneShot && !isPlaying(entry.second); });
}

} // namespace ferrovane::engine
