/*
 * Turns the engine's playing voices into OpenAL sources, anew at each call of mix. It places the
 * listener, gathers the audible voices in heard_, drops the players that are no longer wanted,
 * then makes or finds a player for each voice that is left, adjusts its source and feeds it. The
 * pointers in heard_ lead into the engine's own voices, so the list is rebuilt before each use.
 */
#include "engine/audio/mixer.h"

#include "engine/services/engine.h"

#include <AL/efx.h>

#include <algorithm>

namespace ferrovane::engine {
namespace {

/// A sound that began less long ago than this is played from its start: its attack matters more.
constexpr double kLateStart = Time::kLongestFrame;

/// OpenAL's space is right-handed, and ours is not.
Vec3 mirrored(Vec3 v)
{
    // Positions and directions must all pass through here, or left and right would be swapped for
    // some of them.
    return {v.x, v.y, -v.z};
}

} // namespace

std::unique_ptr<Mixer> Mixer::open(Engine& engine)
{
    if (std::unique_ptr<Output> output = Output::openDevice())
        return std::make_unique<Mixer>(engine, std::move(output));
    engine.log().write("no sound device: the game runs silently");
    return nullptr;
}

Mixer::Mixer(Engine& engine, std::unique_ptr<Output> output) : engine_(engine), output_(std::move(output))
{
    engine_.setAudioDevice(this);
}

Mixer::~Mixer()
{
    // The engine must outlive the mixer. The players go before the output, being declared after
    // it, so their sources are deleted while the context still exists.
    engine_.setAudioDevice(nullptr);
}

void Mixer::mix()
{
    placeListener();
    chooseVoices();
    // Dropping comes before making, so there are never more players than kMostVoices. A player
    // that no longer serves its voice goes too, and the loop below makes a new one.
    std::erase_if(players_, [this](const auto& entry) {
        const auto heard = std::ranges::find(heard_, entry.first, &Heard::handle);
        return heard == heard_.end() || !entry.second.serves(*heard->voice);
    });

    const double now = engine_.timer().now();
    for (const Heard& heard : heard_) {
        const double age = now - heard.voice->startedAt.value_or(now);
        // The offset counts only for a player made here; one that exists already plays on
        // undisturbed.
        Player& player =
            players_.try_emplace(heard.handle, *heard.voice, age > kLateStart ? age : 0).first->second;
        // Comes before feed, which may start the source: it would otherwise begin with the wrong
        // gain and place.
        adjust(player.source(), heard);
        player.feed();
    }
}

void Mixer::placeListener() const
{
    const Listener& listener = engine_.sound().listener();
    const Vec3 position = mirrored(listener.position);
    const Vec3 forward = mirrored(listener.forward);
    const Vec3 up = mirrored(listener.up);
    const std::array orientation{forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation.data());
}

void Mixer::chooseVoices()
{
    const Sounds& sounds = engine_.sound();
    heard_.clear();
    for (const auto& [handle, voice] : sounds.voices()) {
        if (!sounds.isPlaying(voice))
            continue;
        if (!voice.place) {
            heard_.push_back({handle, &voice, {}, 0});
        } else if (const std::optional<Vec3> position = positionOf(voice)) {
            const float distance = length(*position - sounds.listener().position);
            if (distance <= voice.place->maxDistance)
                heard_.push_back({handle, &voice, *position, distance});
        }
    }
    // Sounds without a place have distance 0 and so come ahead of those farther off. Equal
    // distances keep their order.
    std::ranges::stable_sort(heard_, {}, &Heard::distance);
    heard_.resize(std::min(heard_.size(), kMostVoices));
}

std::optional<Vec3> Mixer::positionOf(const Voice& voice) const
{
    // A voice with a source follows the node that owns it. When there is no such node the voice
    // has no position and is left out.
    if (!voice.source)
        return voice.place.value_or(SoundEmitterParams{}).position.xyz();
    const Registry& registry = engine_.objects();
    const Node* node = registry.find<Node>(registry.ownerNode(registry.lookupHandle(voice.source)));
    return node ? std::optional(node->worldMatrix().translation()) : std::nullopt;
}

void Mixer::adjust(ALuint source, const Heard& heard) const
{
    const Voice& voice = *heard.voice;
    const Vec3 position = mirrored(heard.position);
    alSourcef(source, AL_GAIN, voice.gain * engine_.sound().volume(voice.channel));
    // A sound without a place sits at zero relative to the listener, so it moves along and does
    // not fade.
    alSourcei(source, AL_SOURCE_RELATIVE, voice.place ? AL_FALSE : AL_TRUE);
    alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, voice.place ? voice.place->minDistance : 1);
    // An effect fades with distance as the sound itself does.
    alSourcef(source, AL_ROOM_ROLLOFF_FACTOR, 1);
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(output_->slotFor(voice.effect)), 0,
               AL_FILTER_NULL);
}

} // namespace ferrovane::engine
