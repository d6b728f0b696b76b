#pragma once

#include "engine/services/sounds.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <memory>
#include <vector>

namespace ferrovane::engine {

/// An OpenAL device with its context made current, and a slot for each effect.
class Output {
public:
    static constexpr int kMemoryRate = 44100;

    /// The system's sound device; null when there is none.
    static std::unique_ptr<Output> openDevice();
    /// One that plays only into what render answers.
    static std::unique_ptr<Output> openMemory();

    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    /// The null slot for no effect, and on a device without effects.
    ALuint slotFor(SoundEffect effect) const { return slots_.at(static_cast<std::size_t>(effect)); }

    /// Of a memory output: that many frames, each a left and a right sample.
    std::vector<float> render(int frames);

private:
    Output(ALCdevice* device, ALCcontext* context);

    static std::unique_ptr<Output> open(ALCdevice* device, const ALCint* attributes);

    ALCdevice* device_;
    ALCcontext* context_;
    std::array<ALuint, 4> slots_{};
};

} // namespace ferrovane::engine
