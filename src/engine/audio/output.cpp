/*
 * Opens an OpenAL device, makes its context current and prepares the effect slots. Both ways of
 * opening meet in open, which closes the device again if it gets no context. The current context
 * holds for the whole process, which is why the mixer and the players call OpenAL without naming
 * one, and why the output must outlive their sources.
 */
#include "engine/audio/output.h"

#include <AL/alext.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace ferrovane::engine {
namespace {

constexpr float kMetresPerUnit = 0.01f;

/// While it lives, what is written to standard error is dropped.
class MutedLog {
public:
    // The member log_ is set before this body runs, so it still refers to the real standard error,
    // which the destructor puts back.
    MutedLog()
    {
        const int nowhere = ::open("/dev/null", O_WRONLY);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    ~MutedLog()
    {
        dup2(log_, STDERR_FILENO);
        close(log_);
    }
    MutedLog(const MutedLog&) = delete;
    MutedLog& operator=(const MutedLog&) = delete;

private:
    int log_ = dup(STDERR_FILENO);
};

ALuint makeSlot(ALint effectType)
{
    ALuint effect = 0;
    alGenEffects(1, &effect);
    alEffecti(effect, AL_EFFECT_TYPE, effectType);
    ALuint slot = 0;
    alGenAuxiliaryEffectSlots(1, &slot);
    alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect)); // the slot takes a copy
    alDeleteEffects(1, &effect);
    return slot;
}

} // namespace

std::unique_ptr<Output> Output::openDevice()
{
    // Each sound system that is tried complains at length. Unless the player asks for that, one line will do.
    std::optional<MutedLog> muted;
    // The mute lasts until the result is built, so it covers the making of the context as well as
    // the search for a device.
    if (!std::getenv("ALSOFT_LOGLEVEL"))
        muted.emplace();
    return open(alcOpenDevice(nullptr), nullptr);
}

std::unique_ptr<Output> Output::openMemory()
{
    // Pairs of a key and a value, closed by a zero. The two channels of floats are what render
    // counts on.
    constexpr ALCint kFormat[] = {ALC_FORMAT_CHANNELS_SOFT,
                                  ALC_STEREO_SOFT,
                                  ALC_FORMAT_TYPE_SOFT,
                                  ALC_FLOAT_SOFT,
                                  ALC_FREQUENCY,
                                  kMemoryRate,
                                  0};
    return open(alcLoopbackOpenDeviceSOFT(nullptr), kFormat);
}

std::unique_ptr<Output> Output::open(ALCdevice* device, const ALCint* attributes)
{
    if (!device)
        return nullptr;
    if (ALCcontext* context = alcCreateContext(device, attributes))
        return std::unique_ptr<Output>(new Output(device, context));
    alcCloseDevice(device);
    return nullptr;
}

Output::Output(ALCdevice* device, ALCcontext* context) : device_(device), context_(context)
{
    // The calls below that begin with al act on the current context, so this comes first.
    alcMakeContextCurrent(context_);
    if (alcIsExtensionPresent(device_, ALC_EXT_EFX_NAME)) {
        alListenerf(AL_METERS_PER_UNIT, kMetresPerUnit);
        // slotFor uses the effect's value as the index, so the order here must match SoundEffect.
        // Without the extension all four stay zero, the null slot.
        slots_ = {AL_EFFECTSLOT_NULL, makeSlot(AL_EFFECT_REVERB), makeSlot(AL_EFFECT_ECHO),
                  makeSlot(AL_EFFECT_CHORUS)};
    }
}

Output::~Output()
{
    // The slots need the context current, a context must not be current when it is destroyed, and
    // a device closes only once its contexts are gone.
    for (const ALuint slot : slots_)
        if (slot != AL_EFFECTSLOT_NULL)
            alDeleteAuxiliaryEffectSlots(1, &slot);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::vector<float> Output::render(int frames)
{
    // Two samples a frame: 441 frames, a hundredth of a second, give 882 samples.
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    alcRenderSamplesSOFT(device_, samples.data(), frames);
    return samples;
}

} // namespace ferrovane::engine
