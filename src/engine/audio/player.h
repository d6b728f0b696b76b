#pragma once

#include "engine/services/sounds.h"

#include <AL/al.h>

#include <array>
#include <sndfile.hh>

namespace ferrovane::engine {

/// One OpenAL source that plays one clip, decoding it a block at a time. A short sound fits its first
/// blocks; music streams through them.
class Player {
public:
    /// Starts that many seconds into the voice's sound.
    Player(const Voice& voice, double offset);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// Whether it is playing this start of the voice.
    bool serves(const Voice& voice) const { return voice.starts == start_; }
    ALuint source() const { return source_; }

    /// Refills what has been played, and keeps the source going while there is more.
    void feed();

private:
    void queue(ALuint buffer);

    SndfileHandle file_;
    std::uint64_t start_;
    bool loops_;
    bool isMono_;
    ALuint source_ = 0;
    std::array<ALuint, 4> buffers_{};
};

} // namespace ferrovane::engine
