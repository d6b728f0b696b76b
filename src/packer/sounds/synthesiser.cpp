/*
 * Computes a recipe's samples. For each voice a Player builds every note from sine partials and
 * noise and shapes its loudness, and the notes are added into one mix at their starts. Echo,
 * closing fade and scaling to the peak follow in that order, so the scaling sees the final shape.
 * In a loop, whatever runs past the end wraps round to the start, and steady frequencies are
 * rounded to fit the loop's length.
 */
#include "packer/sounds/synthesiser.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>

namespace ferrovane::packer {
namespace {

using Samples = std::vector<float>;

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kSecondsPerSample = 1.0 / kSampleRate;
constexpr int kEchoes = 4;
constexpr double kClosingFade = 0.02;
/// After this many of its ring times a struck partial is too faint to hear.
constexpr double kRingsUntilSilent = 8;

std::size_t samplesIn(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double secondsAt(std::size_t sample)
{
    return static_cast<double>(sample) * kSecondsPerSample;
}

/// Keeps what lies below a frequency, with a gentle slope.
class LowPass {
public:
    // The share of the gap to the input that is closed with each sample: about 0.18 at 1000 hertz.
    // The filter remembers its level, so each signal needs its own and must be fed in order.
    explicit LowPass(double hertz) : gain_(1 - std::exp(-kTurn * hertz * kSecondsPerSample)) {}
    double operator()(double input) { return level_ += gain_ * (input - level_); }

private:
    double gain_;
    double level_ = 0;
};

/// Noise of about a sine wave's loudness, whose end runs into its start.
Samples makeNoise(Band band, std::size_t count, std::size_t seed)
{
    Samples noise(count);
    // Three filters in a row cut more steeply above the band than one would.
    std::array<LowPass, 3> above{LowPass(band.high), LowPass(band.high), LowPass(band.high)};
    LowPass below(band.low);
    double energy = 0;
    // The second round starts with the filters as the first has left them.
    for (int round = 0; round < 2; ++round) {
        // Both rounds draw the same numbers. The second therefore starts from filters that have
        // just heard its own ending, which closes the seam.
        std::mt19937 random(seed);
        energy = 0;
        for (float& sample : noise) {
            double value = static_cast<double>(random()) / std::mt19937::max() - 0.5;
            for (LowPass& filter : above)
                value = filter(value);
            // Taking away what lies below the low edge leaves the band.
            sample = static_cast<float>(value - below(value));
            energy += sample * sample;
        }
    }
    // A full sine wave has a mean square of 0.5, and the noise is brought to that. With 32000
    // samples and an energy of 1000 the gain is sqrt(16) = 4.
    const auto gain = static_cast<float>(std::sqrt(0.5 * static_cast<double>(count) / energy));
    for (float& sample : noise)
        sample *= gain;
    return noise;
}

/// Plays the notes of one voice.
class Player {
public:
    Player(const Recipe& recipe, const Voice& voice, std::size_t seed)
        : voice_(voice), instrument_(voice.instrument), loopLength_(recipe.loops ? recipe.seconds : 0)
    {
        if (instrument_.noise)
            noise_ = makeNoise(*instrument_.noise, samplesIn(recipe.seconds), seed);
    }

    Samples play(const Note& note)
    {
        // This must be a copy: tone() returns the cached samples, and noise and loudness would
        // otherwise pile up in them.
        Samples samples = tone(note);
        if (!noise_.empty())
            addNoise(samples, note);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] *= static_cast<float>(loudness(note, secondsAt(i)));
        return samples;
    }

private:
    /// In a loop a wave has to come round a whole number of times.
    double fitted(double hertz) const
    {
        // In a loop of 2 seconds, 440.3 hertz makes 880.6 waves. That is rounded to 881, which
        // gives 440.5 hertz.
        return loopLength_ > 0 ? std::round(hertz * loopLength_) / loopLength_ : hertz;
    }

    /// A tune comes back to the same notes, and their sine waves are most of the work.
    const Samples& tone(const Note& note)
    {
        // The key leaves out the start, so nothing added to a tone may depend on it. Partials,
        // glide and release are the same for the whole voice.
        const auto [known, isNew] = tones_.try_emplace({note.pitch, note.length});
        Samples& samples = known->second;
        if (isNew) {
            samples.resize(samplesIn(note.length + instrument_.release));
            for (const Partial& partial : instrument_.partials)
                addPartial(samples, note, partial);
        }
        return samples;
    }

    void addPartial(Samples& samples, const Note& note, const Partial& partial) const
    {
        const double hertz = fitted(note.pitch * partial.ratio);
        // A partial that would reach half the sample rate is left out, as it would fold back into
        // a false lower tone.
        if (hertz * std::max(voice_.glide.from, voice_.glide.to) >= kSampleRate / 2.0)
            return;
        // Higher partials die sooner: with a ring of 2 seconds, ratio 1 falls to about a third in
        // 2 seconds and ratio 4 in 1. Without a ring nothing fades.
        const double damping = instrument_.ring ? std::sqrt(partial.ratio) / *instrument_.ring : 0;
        const double fall = std::exp(-damping * kSecondsPerSample);
        double level = partial.level;
        for (std::size_t i = 0; i < samples.size() && secondsAt(i) * damping < kRingsUntilSilent; ++i) {
            const double time = secondsAt(i);
            // The phase is the sum of all turns so far, so it takes the average glide and not the
            // present one. At 440 hertz, gliding from 1 to 2 over a second, half a second makes
            // 440 * 0.5 * 1.25 = 275 turns.
            const double turns = hertz * time * voice_.glide.meanUntil(time / note.length);
            samples[i] += static_cast<float>(level * std::sin(kTurn * turns));
            level *= fall;
        }
    }

    void addNoise(Samples& samples, const Note& note) const
    {
        const double fall = instrument_.ring ? std::exp(-kSecondsPerSample / *instrument_.ring) : 1;
        double level = 1;
        // Noise is read at the note's place in the sound, so one note's tail and the next note's
        // head carry the same noise where they overlap.
        std::size_t position = samplesIn(note.start);
        for (float& sample : samples) {
            sample += static_cast<float>(level * noise_[position++ % noise_.size()]);
            level *= fall;
        }
    }

    // Attack and release are straight lines: where they are as long, a looped note's tail fills in its head.
    double loudness(const Note& note, double time) const
    {
        const double share = time / note.length;
        const double attack = std::min(time / instrument_.attack, 1.0);
        // Above 1 until the note's end, hence the limit, then falling to 0. With a length of 1 and
        // a release of 0.2, time 1.05 gives 0.75.
        const double release = std::min(1 - (time - note.length) / instrument_.release, 1.0);
        return attack * release * voice_.level.at(std::min(share, 1.0)) * throb(time, share);
    }

    double throb(double time, double share) const
    {
        const auto& [rate, depth] = voice_.pulse;
        if (rate.from == 0 && rate.to == 0)
            return 1;
        // Each beat rises quickly and dies away slowly.
        const double beats = time * fitted(rate.meanUntil(share));
        // The root moves the top of the beat to its first quarter. The beat is 0 at both ends, so
        // beats join without a jump.
        const double beat = std::sin(kTurn / 2 * std::sqrt(beats - std::floor(beats)));
        return 1 - depth + depth * beat * beat;
    }

    const Voice& voice_;
    const Instrument& instrument_;
    double loopLength_;
    Samples noise_;
    std::map<std::pair<float, double>, Samples> tones_;
};

/// What passes the end of a loop comes in again at its start.
void mixInto(Samples& mix, const Samples& part, std::size_t start, float gain, bool loops)
{
    std::size_t position = start;
    for (const float sample : part) {
        if (position >= mix.size()) {
            if (!loops)
                return;
            // A remainder, because an echo or a long tail may lie several loop lengths on.
            position %= mix.size();
        }
        mix[position++] += sample * gain;
    }
}

void addEcho(Samples& mix, const Echo& echo, bool loops)
{
    // The echoes are taken from a copy, or each would repeat the ones before it. At a level of 0.5
    // the four come in at 0.5, 0.25, 0.125 and 0.0625.
    const Samples dry = mix;
    float gain = 1;
    for (int i = 1; i <= kEchoes; ++i)
        mixInto(mix, dry, samplesIn(echo.delay * static_cast<float>(i)), gain *= echo.level, loops);
}

void fadeOut(Samples& mix)
{
    const std::size_t count = std::min(samplesIn(kClosingFade), mix.size());
    // Counts back from the end, so the last sample becomes exactly 0. A sound shorter than the
    // fade fades over its whole length.
    for (std::size_t i = 0; i < count; ++i)
        mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
}

void scaleToPeak(Samples& mix, float peak)
{
    const auto [lowest, highest] = std::ranges::minmax(mix);
    const float loudest = std::max(-lowest, highest);
    // Silence stays as it is; scaling it would divide by zero.
    if (loudest == 0)
        return;
    for (float& sample : mix)
        sample = sample / loudest * peak;
}

} // namespace

std::vector<float> synthesise(const Recipe& recipe)
{
    Samples mix(samplesIn(recipe.seconds));
    std::size_t seed = 0;
    for (const Voice& voice : recipe.voices) {
        // Each voice has its own seed, so two noisy voices do not play identical noise, yet every
        // run gives the same result.
        Player player(recipe, voice, ++seed);
        for (const Note& note : voice.notes)
            mixInto(mix, player.play(note), samplesIn(note.start), 1, recipe.loops);
    }
    if (recipe.echo.level > 0)
        addEcho(mix, recipe.echo, recipe.loops);
    if (!recipe.loops)
        fadeOut(mix);
    scaleToPeak(mix, recipe.peak);
    return mix;
}

} // namespace ferrovane::packer
