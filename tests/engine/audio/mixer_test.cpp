/*
 * Plays a test tone through the real mixer into memory and judges the result by the loudness of
 * each ear. The fixture runs the engine frame by frame and renders the matching stretch of samples
 * after each frame, so sound time and engine time advance together. Tests change a node, volume or
 * effect, let the change settle, and compare the new loudness with an earlier measurement. The
 * last test stands apart and asks for a real device where none can be opened.
 */
#include "engine/audio/mixer.h"
#include "game/core/nodes.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace ferrovane::test {
namespace {

// Loudness below this counts as silence, which leaves room for small residues that an exact
// comparison with zero would reject.
constexpr double kSilence = 1e-4;

struct Loudness {
    double left = 0;
    double right = 0;

    double both() const { return left + right; }
};

class Mixing : public testing::Test, public TestHost {
protected:
    Mixing()
    {
        data.writeSound("tone", 1);
        auto output = engine::Output::openMemory();
        // The plain pointer is taken before ownership moves into the mixer, and it is good only
        // while mixer_ lives.
        output_ = output.get();
        mixer_.emplace(engine, std::move(output));
    }

    /// The root mean square of each ear over that time.
    Loudness listen(Seconds time)
    {
        const long frames = std::lround(time.count() * framesPerSecond);
        // Integer division drops any remainder, so each frame renders the same whole number of
        // samples for each ear.
        const int samplesPerFrame = engine::Output::kMemoryRate / static_cast<int>(framesPerSecond);
        Loudness sum;
        for (long i = 0; i < frames; ++i) {
            frame();
            const std::vector<float> samples = output_->render(samplesPerFrame);
            // Left and right samples alternate, hence the step of two.
            for (std::size_t at = 0; at < samples.size(); at += 2) {
                sum.left += samples[at] * samples[at];
                sum.right += samples[at + 1] * samples[at + 1];
            }
        }
        // Samples for one ear. The time must round to at least one frame, or this is zero and the
        // result is not a number.
        const auto count = static_cast<double>(frames * samplesPerFrame);
        return {std::sqrt(sum.left / count), std::sqrt(sum.right / count)};
    }

    /// The same, once a change has had time to settle.
    Loudness settled()
    {
        listen(0.1s);
        return listen(0.1s);
    }

    NodeWith<SoundSource> playAt(Vec3 position, bool loop = true)
    {
        auto made =
            createSoundNode(&addTransform("tr:speaker", makeTranslation(position)), ObjectLayer::Level);
        made.object.setFile("tone");
        made.object.play(loop);
        return made;
    }

    engine::Sounds& sounds = engine.sound();

private:
    engine::Output* output_;
    std::optional<engine::Mixer> mixer_;
};

TEST_F(Mixing, ASourceIsHeardWhereItsNodeIsFromWhereTheListenerFaces)
{
    // The sound node hangs under its own transform, so moving that parent moves the speaker.
    Transform& place = *transformOfNode(playAt({-2000, 0, 0}).node.parent());
    const Loudness onTheLeft = settled();
    EXPECT_GT(onTheLeft.left, 3 * onTheLeft.right);

    place.setMatrix(makeTranslation({2000, 0, 0}));
    const Loudness onTheRight = settled();
    EXPECT_GT(onTheRight.right, 3 * onTheRight.left);

    // The source stays on the right of the world, but a listener facing the other way has it on
    // the left.
    sounds.setListener({0, 0, 0, 1}, {}, {0, 0, -1, 0}, {0, 1, 0, 0});
    const Loudness turnedRound = settled();
    EXPECT_GT(turnedRound.left, 3 * turnedRound.right);

    place.setMatrix(makeTranslation({25000, 0, 0}));
    // At 25000 the source is 12.5 times as far away as before; anything from 0.08 to 0.12 of the
    // former loudness passes.
    EXPECT_NEAR(settled().left, turnedRound.left / 10, turnedRound.left / 50);
}

TEST_F(Mixing, AFadeFadesAndEachChannelHasItsOwnVolume)
{
    SoundHandle music = kNoSound;
    ASSERT_TRUE(sounds.open("tone", music, {.streamed = true}));
    sounds.start(music, true);
    // With this channel at zero, whatever is heard next must come from the music channel.
    sounds.setVolume(SoundChannel::Sounds, 0);
    const double full = settled().both();
    EXPECT_GT(full, 0.1);

    sounds.fadeVolume(SoundChannel::Music, 1, 0, 2);
    listen(0.95s);
    // The measurement runs from 0.95 to 1.05 seconds, centred on the middle of the two-second
    // fade, where half the loudness is due.
    EXPECT_NEAR(listen(0.1s).both(), full / 2, full / 20);
    listen(1s);
    sounds.play("tone");
    EXPECT_LT(settled().both(), kSilence);

    sounds.setVolume(SoundChannel::Sounds, 1);
    // The sound started while its channel was mute has kept running, and is heard at full level
    // once the volume is raised.
    EXPECT_NEAR(settled().both(), full, full / 20);
}

TEST_F(Mixing, ALoopRunsWithoutAGapAndAOneShotEnds)
{
    SoundSource& source = playAt({0, 0, 100}).object;
    const double steady = settled().both();
    // Sixty blocks make three seconds, enough to pass the loop point more than once; short blocks
    // keep a brief gap from being averaged away.
    for (int i = 0; i < 60; ++i)
        ASSERT_NEAR(listen(0.05s).both(), steady, steady / 20) << "at block " << i;

    source.play(false);
    EXPECT_NEAR(listen(0.9s).both(), steady, steady / 10);
    listen(0.1s);
    EXPECT_LT(settled().both(), kSilence);
}

TEST_F(Mixing, OfTooManySourcesTheNearestAreHeard)
{
    std::vector<SceneNode*> near;
    playAt({-3000, 0, 0});
    for (std::size_t i = 0; i < engine::Mixer::kMostVoices; ++i) {
        const auto [node, source] = playAt({2000, 0, 0});
        // These sources are silent but nearer, so they take up every voice and keep the audible
        // one at 3000 from being heard.
        source.setVolume(SoundSource::kSilent);
        near.push_back(&node);
    }
    EXPECT_LT(settled().both(), kSilence);

    // One voice comes free, and the far source on the left takes it.
    deleteNode(*near.back());
    EXPECT_GT(settled().left, 0.1);

    // The first child is the far speaker's transform, made before the others. With it gone, only
    // the sound beyond its maximum distance could be heard.
    deleteNode(*worldRoot().child(0));
    sounds.play3D("tone", {.position = {0, 0, 900, 1}, .maxDistance = 800});
    EXPECT_LT(settled().both(), kSilence);
}

TEST_F(Mixing, EachEffectChangesTheSound)
{
    SoundSource& source = playAt({0, 0, 100}).object;
    const double dry = settled().both();

    for (const char* effect : {"chorus", "echo", "waves_reverb"}) {
        source.beginEffects();
        source.setEffect(effect);
        source.applyEffects(true);
        // The effect gets half a second to build up before it is measured.
        listen(0.5s);
        EXPECT_GT(std::abs(listen(0.5s).both() - dry), dry / 100) << effect;
    }
    // The reverberation is last in the list, so it is the effect still in place when the source
    // stops.
    source.stop();
    EXPECT_GT(settled().both(), kSilence) << "the reverberation rings on";
}

TEST(MixingWithoutADevice, SaysSoOnce)
{
    // OpenAL Soft reads this variable to choose its backends, and a name it does not know leaves
    // it none. It must be set before the mixer is opened, and it stays set for the rest of the
    // process.
    setenv("ALSOFT_DRIVERS", "none-of-these", 1);
    TestHost host;
    EXPECT_EQ(engine::Mixer::open(host.engine), nullptr);
    host.run(1s);
    EXPECT_EQ(host.logged("no sound device"), 1);
}

} // namespace
} // namespace ferrovane::test
