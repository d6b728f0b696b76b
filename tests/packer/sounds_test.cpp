/*
 * Renders short recipes to samples and judges them by measurement: rising zero crossings stand for
 * pitch and length, and steps between neighbouring samples for clicks. Most tests go through one
 * helper that wraps a single voice in a one-second recipe, so they need no files. The music test
 * instead packs a scratch folder twice and decodes the result with libsndfile.
 */
#include "packer/scratch_folder.h"
#include "packer/sounds/sound_files.h"
#include "packer/sounds/synthesiser.h"

#include <gmock/gmock.h>
#include <sndfile.h>

namespace ferrovane::packer {
namespace {

constexpr std::string_view kInstruments = R"(
sine = { partials = [[1, 1]], attack = 0.05, release = 0.05 }
rumble = { noise = [20, 100], attack = 0.05, release = 0.05 }
)";

// The voice lands on the recipe's third line, which the refusal test relies on when it expects
// "sound.toml:3:".
std::vector<float> render(const std::string& voice, bool loops = false)
{
    const std::string recipe =
        "seconds = 1\npeak = 0.5\nvoices = [{" + voice + "}]\nloop = " + (loops ? "true" : "false");
    return synthesise(readRecipe(TomlValue::parse(recipe, "sound.toml"), TomlValue::parse(kInstruments, {})));
}

// Counts rises from zero or below to above it. A pure tone has one per cycle, so the count is
// frequency times sounding seconds; silence adds none.
int wavesIn(const std::vector<float>& samples)
{
    int waves = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        waves += samples[i - 1] <= 0 && samples[i] > 0;
    return waves;
}

TEST(Sounds, NotesHaveTheirPitchAndLength)
{
    // The last case sounds three times for 0.1 s plus the 0.05 s release: 3 * 0.15 * 1000 = 450.
    const std::pair<std::string, double> cases[] = {
        {"notes = 'A4'", 440},
        {"notes = 'C4'", 261.6},
        {"notes = 'F#5'", 740},
        {"notes = 'Bb2'", 116.5},
        {"notes = '100', glide = [1, 3]", 200},
        {"notes = '. 1000 | - .', step = 0.25", 550}, // two steps and the release
        {"notes = '1000 .', at = 0.2, step = 0.1, repeat = 3", 450},
    };
    for (const auto& [voice, waves] : cases)
        EXPECT_NEAR(wavesIn(render("play = 'sine', " + voice)), waves, 3) << voice;
}

TEST(Sounds, ALoopHasNeitherAClickNorADipAtItsSeam)
{
    // Neither frequency fits into the second as it is written.
    for (const char* voice :
         {"play = 'sine', notes = '100.4', pulse = 7.5, depth = 0.3", "play = 'rumble'"}) {
        const std::vector<float> loop = render(voice, true);
        float steepest = 0;
        for (std::size_t i = 1; i < loop.size(); ++i)
            steepest = std::max(steepest, std::abs(loop[i] - loop[i - 1]));
        // The step from the last sample back to the first may be no larger than the steepest step
        // inside the loop.
        EXPECT_LE(std::abs(loop.front() - loop.back()), steepest) << voice;
    }

    const std::vector<float> tone = render("play = 'sine', notes = '100.5'", true);
    // Each window is a hundredth of a second, about one wave, so each must hold a crest at the
    // recipe's peak.
    for (auto wave = tone.begin(); wave != tone.end(); wave += kSampleRate / 100)
        ASSERT_NEAR(*std::max_element(wave, wave + kSampleRate / 100), 0.5, 0.01);
}

TEST(Sounds, MusicIsTheSameBytesEveryTimeAndStillDecodes)
{
    const ScratchFolder folder;
    folder.addSource("sounds/instruments.toml", kInstruments);
    folder.addSource("sounds/music.toml",
                     "['music/01.ogg']\nseconds = 3\npeak = 0.5\nvoices = [{ play = 'rumble' }]");
    packSounds(folder.sources(), folder.root());
    const std::string first = folder.packed("sounds/music/01.ogg");
    packSounds(folder.sources(), folder.root());
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents.
    EXPECT_TRUE(folder.packed("sounds/music/01.ogg") == first);

    SF_INFO info{};
    SNDFILE* file = sf_open((folder.output() / "sounds/music/01.ogg").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    // Room for a fourth second lets a sound that decodes too long show up in the count.
    std::vector<float> samples(4 * kSampleRate);
    EXPECT_EQ(sf_read_float(file, samples.data(), std::ssize(samples)), 3 * kSampleRate);
    sf_close(file);
}

TEST(Sounds, BrokenRecipesAreRefusedWithTheirPlace)
{
    // In the last case three steps of 0.4 make 1.2 seconds, more than the recipe's one.
    const std::pair<std::string, std::string> faults[] = {
        {"play = 'tuba'", "there is no instrument 'tuba'"},
        {"play = 'sine', notes = 'H4'", "'H4' is no note"},
        {"play = 'sine', notes = 'C4++E4'", "'C4++E4' is no note"},
        {"play = 'sine', notes = 'nan'", "'nan' is no note"},
        {"play = 'sine', notes = 'C4 D4 E4', step = 0.4", "the notes go on past the sound's 1 seconds"},
    };
    for (const auto& [voice, message] : faults)
        EXPECT_EQ(refusalOf([&] { render(voice); }), "sound.toml:3: " + message);
}

} // namespace
} // namespace ferrovane::packer
