/*
 * Streams one voice's file through a few buffers that go round on an OpenAL source. The
 * constructor fills them, but nothing sounds until the first feed, which refills what has been
 * played and starts the source. If feed comes too late the source runs dry and stops, and the next
 * call starts it again.
 */
#include "engine/audio/player.h"

#include <AL/alext.h>

#include <numeric>
#include <vector>

namespace ferrovane::engine {
namespace {

/// Four of these outlast the longest frame.
constexpr sf_count_t kBlockFrames = 8192;

/// Keeps the samples in place, one a frame.
void mixDown(std::vector<float>& samples, int channels)
{
    const std::size_t frames = samples.size() / channels;
    // Writing in place works because a frame's result never lands beyond its own first sample. A
    // stereo frame of 0.2 and 0.6 becomes 0.4.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* first = &samples[frame * channels];
        samples[frame] = std::accumulate(first, first + channels, 0.0f) / static_cast<float>(channels);
    }
    samples.resize(frames);
}

} // namespace

// OpenAL places only mono sounds in space.
Player::Player(const Voice& voice, double offset)
    : file_(voice.clip->path), start_(voice.starts), loops_(voice.loops),
      isMono_(voice.place || file_.channels() != 2)
{
    alGenSources(1, &source_);
    alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    // With no buffer queued, feed never starts the source.
    if (file_.error())
        return;
    // A looping clip of 3 seconds taken up at 7.5 goes on from 1.5.
    if (offset > 0)
        file_.seek(static_cast<sf_count_t>(std::fmod(offset, voice.clip->seconds) * file_.samplerate()),
                   SEEK_SET);
    for (const ALuint buffer : buffers_)
        queue(buffer);
}

Player::~Player()
{
    // The source goes first, since buffers still queued on it cannot be deleted.
    alDeleteSources(1, &source_);
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

void Player::feed()
{
    // The state comes first: once stopped, a source counts all that it holds as played.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    ALint played = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        queue(buffer);
    }

    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // If the state were read last, a source that stopped in between would play its old blocks
    // again.
    if (state != AL_PLAYING && queued > 0)
        alSourcePlay(source_);
}

void Player::queue(ALuint buffer)
{
    const int channels = file_.channels();
    std::vector<float> samples(kBlockFrames * channels);
    sf_count_t frames = file_.readf(samples.data(), kBlockFrames);
    // A looping clip of 3000 frames fills the block as 3000, 3000 and 2192. A file that yields
    // nothing more ends the loop.
    for (sf_count_t more = 1; loops_ && frames < kBlockFrames && more > 0; frames += more) {
        file_.seek(0, SEEK_SET);
        more = file_.readf(&samples[frames * channels], kBlockFrames - frames);
    }
    // At the end of the file the buffer stays off the queue, which so runs empty.
    if (frames <= 0)
        return;

    samples.resize(frames * channels);
    if (isMono_)
        mixDown(samples, channels);
    alBufferData(buffer, isMono_ ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(float)), file_.samplerate());
    alSourceQueueBuffers(source_, 1, &buffer);
}

} // namespace ferrovane::engine
