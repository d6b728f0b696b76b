/*
 * Checks what the wagons of a train show and sound like as it drives, stops, reverses or passes a
 * tunnel. Spawned wagons are copies, so tests that add or delete parts work on the tr: group of
 * the vehicle before the spawn, while flags of a segment can still change under a standing or
 * moving train. Sounds and flashes are short, so several tests sample them in every frame and
 * compare what was collected.
 */
#include "engine/scene/animation.h"
#include "game/environment/particles/smoke_emitter.h"
#include "game/railway/yards.h"

namespace ferrovane::test {
namespace {

// Takes the sound object of the node found under this name and looks for the voice that has it as
// its source. A source without a voice throws, so a silent wagon fails the test. Callers read the
// reference at once and do not keep it over a frame.
const engine::Voice& voiceOf(Layout& yard, std::string_view nodeName)
{
    const RegistryObject* source = objectOfNode<SoundSource>(findNode(nodeName));
    for (const auto& [handle, voice] : yard.engine.sound().voices())
        if (voice.source == source)
            return voice;
    throw std::logic_error("no such voice");
}

TEST(WagonSounds, TheMotorRunsThroughItsClipsAndTheHornMarksTheStop)
{
    Layout yard;
    yard.addLine({0, 10}, {{"railIn", 400}, {"railA", 100}, {"railOut", 200}});
    yard.load(kLinePortals);
    const Train& train = yard.spawn("diesel coach", "railIn", "");

    std::vector<std::string> heard;
    int horns = 0;
    // Serves as the condition of runUntil(), so it hears each frame. A clip is noted just when it
    // differs from the last one noted, which turns the frames into a sequence; horns keeps the
    // largest number heard at the same time.
    const auto listen = [&] {
        for (const char* clip : {"speedup", "go", "slowdown", "idle"})
            if (yard.playing(clip) && (heard.empty() || heard.back() != clip))
                heard.emplace_back(clip);
        horns = std::max(horns, yard.playing("horn"));
        return train.isStopped();
    };
    yard.runUntil(listen, 5s);
    // The train appears at full speed, so it starts with go and has no speedup before it.
    EXPECT_THAT(heard, testing::ElementsAre("go"));
    EXPECT_EQ(yard.playing("groups/train_sound"), 1);
    EXPECT_EQ(horns, 0);

    ASSERT_TRUE(yard.runUntil(listen, 1min));
    yard.run(3s);
    // Nothing listens during run(), so the idle clip that follows the stop has to be picked up by
    // hand.
    listen();
    EXPECT_EQ(heard.at(1), "slowdown");
    EXPECT_EQ(heard.back(), "idle");
    EXPECT_EQ(horns, 1);
    EXPECT_EQ(yard.playing("horn") + yard.playing("groups/train_sound"), 0);

    heard.clear();
    yard.network.onTrainClicked(*yard.network.trains()[0]);
    // The train still stands in the first frames, and listen() alone would end the wait there. The
    // added false keeps it going for all 5 s.
    yard.runUntil([&] { return listen() && false; }, 5s);
    EXPECT_THAT(heard, testing::ElementsAre("idle", "speedup", "go"));
}

TEST(WagonSounds, ATunnelGetsOneHornAndItsEcho)
{
    Layout yard;
    addPlainLine(yard);
    yard.load(kLinePortals);
    yard.segment("railA").setTunnel(true);
    yard.segment("railA").setSoundEnvironment(3);
    yard.segment("railB").setTunnel(true);
    const Train& train = yard.spawn("diesel coach", "railIn", "railOut");
    const auto runTo = [&](float x) { yard.runUntil([&] { return wagonX(train) > x; }, 1min); };

    runTo(205);
    EXPECT_EQ(yard.playing("horn"), 1);
    // The echo comes from the sound environment and not from the tunnel: railB is a tunnel too but
    // has none set, so the effect ends there. Passing from one tunnel segment into the next sounds
    // no second horn.
    EXPECT_EQ(voiceOf(yard, "train_sound").effect, engine::SoundEffect::Echo);
    runTo(305);
    EXPECT_EQ(yard.playing("horn"), 0);
    EXPECT_EQ(voiceOf(yard, "train_sound").effect, engine::SoundEffect::None);

    // 300 m from where it appeared, and 2 m for the overhang, the first bogie meets a rail joint.
    runTo(400);
    // The train appears at x = 100, so the joint is met at 100 + 300 + 2 = 402, between these two
    // checks.
    EXPECT_EQ(yard.playing("groups/wagon_tie_sound1"), 0);
    runTo(404);
    EXPECT_EQ(yard.playing("groups/wagon_tie_sound1"), 1);
}

TEST(Stations, AnnounceATrainThatCalls)
{
    Layout yard;
    yard.addNode("sound:sound3d:tg1", ClassId::SoundSource);
    // With all four clips at hand the check holds whichever of them is played.
    for (const std::string number : {"1", "2", "3", "4"})
        yard.data.writeSound("ambient/station_info" + number, 1);
    loadLineWithRedSignal(yard, "[target_defs]\ntg1 railA\n");
    ASSERT_TRUE(yard.runUntilStopped(yard.spawn("diesel", "railIn", "railOut tg1")));
    EXPECT_TRUE(objectOfNode<SoundSource>(findNode("sound:sound3d:tg1"))->isPlaying());
}

TEST(HeadLights, BurnInTheDarkOnALeaderThatMovesForward)
{
    struct Case {
        float day;
        float fog;
        bool tunnel;
        bool station;
        bool mainBeam;
        bool others;
        int haze;
    };
    Layout yard;
    loadLineWithRedSignal(yard);
    const Train& train = yard.spawn("diesel diesel", "railIn", "railOut");
    const auto lamps = nodesNamed("lt:flare");
    const auto volumes = nodesNamed("mask: ap_mesh-switch");
    ASSERT_EQ(lamps.size(), 2u);
    MaterialParam& haze =
        meshOfNode(findNode("mesh: ap_mesh-inst"))->subset(0)->material()->param(MaterialSlot::Colour);

    // The lamps burn near both ends of the day's range, at 0.95 and 0.01, and at 0.5 in fog of
    // 0.64 or in a tunnel. A station puts out just the main beam. A day of -1 puts out everything,
    // even in a tunnel and full fog. The haze has its own limits: at 0.1 it shows an alpha of 26,
    // a tenth of 255, while the lamps are dark.
    for (const Case& c :
         {Case{0.5f, 0, false, false, false, false, 0}, Case{0.95f, 0, false, false, true, true, 26},
          Case{0.1f, 0, false, false, false, false, 26}, Case{0.5f, 0.64f, false, false, true, true, 102},
          Case{0.5f, 0, true, false, true, true, 0}, Case{0.01f, 0, false, true, false, true, 26},
          Case{-1, 1, true, false, false, false, 255}}) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << ", fog " << c.fog);
        yard.segment("railIn").setTunnel(c.tunnel);
        yard.segment("railIn").setTarget(c.station);
        yard.frame();
        yard.network.setTrainLights(c.day, c.fog);
        EXPECT_EQ(yard.isLit("lt:flare", *lamps[0]), c.mainBeam);
        EXPECT_EQ(yard.isLit("lt:flare", *lamps[1]), c.others);
        // The visible light volume has to follow the main beam, or a cone would hang before a dark
        // lamp.
        EXPECT_EQ(objectOfNode<Mask>(volumes[0])->bits() == Mask::kShown, c.mainBeam);
        EXPECT_EQ(haze.colour().alpha, c.haze);
    }

    ASSERT_TRUE(yard.runUntilStopped(train));
    // A day of 0 lies beside the 0.01 at which this lamp was lit, so it is the stop that puts it
    // out.
    yard.network.setTrainLights(0, 0);
    EXPECT_FALSE(yard.isLit("lt:flare", *lamps[1]));
}

TEST(Flares, FlashGreenInMotionAndWarnOfAReversalOrAStop)
{
    Layout yard;
    loadLineWithRedSignal(yard);
    Train& train = yard.spawn("hazard", "railIn", "railOut");
    const SceneNode& flare = *findNode("lt:flare");
    const auto watch = [&](int frames) {
        std::set<std::uint32_t> colours;
        for (int i = 0; i < frames; ++i) {
            yard.frame();
            // An unlit lamp is noted as 0. A set that holds 0 and a colour therefore means
            // flashing, and a set without 0 means that the lamp did not go dark in any frame.
            colours.insert(yard.isLit("lt:flare", flare) ? lightOfNode(&flare)->colour().word() : 0);
        }
        return colours;
    };

    EXPECT_THAT(watch(7 * 60), testing::ElementsAre(0, 0xFF44FF88));
    yard.network.onTrainClicked(train);
    yard.network.onTrainClicked(train);
    EXPECT_THAT(watch(55), testing::ElementsAre(0xFF00FFFF));
    ASSERT_TRUE(yard.runUntilStopped(train));
    // At a stop the lamp changes between two colours within half a second and has no dark phase.
    EXPECT_THAT(watch(30), testing::ElementsAre(0xFF0022FF, 0xFF00FFFF));
}

TEST(Wheels, TurnWithTheDistanceEachWagonHasDriven)
{
    Layout yard;
    SceneNode& group = *findNode("tr:diesel");
    SceneNode& axle = yard.addNode("rod", ClassId::Animation, &yard.addTransform("anim_wheels", {}, &group));
    objectOfNode<engine::AnimationObject>(&axle)->setMotion(
        {.period = 20, .keys = {{}, {.translation = {0, 10, 0}}}});
    loadLineWithRedSignal(yard);

    // The rod rises 1 cm in each second of its motion, and 2.5 m make a second.
    const Train& train = yard.spawn("diesel", "railIn", "railOut");
    yard.run(1s);
    // The train appears at x = 100. The motion is one frame ahead of the position, and a frame of
    // 1/60 s at 60 km/h is about 0.28 m. Some 17 m driven thus lift the rod by about 6.8 cm.
    const float driven = wagonX(train) - 100 + 60 / 3.6f / 60;
    EXPECT_NEAR(nodesNamed("rod").at(0)->worldMatrix().translation().y, driven / 2.5, 0.01);
    // The rod of the original group must not move; the spawned wagon turns its own copy.
    EXPECT_EQ(axle.worldMatrix().translation().y, 0);
}

TEST(Smoke, FollowsTheTrainsEffortAndPausesInTunnels)
{
    Layout yard;
    registerParticleCvars();
    loadLineWithRedSignal(yard);
    yard.segment("railIn").setTunnel(true);
    const Train& train = yard.spawn("steam", "railIn", "railOut");
    const auto emitters = allObjects<SmokeEmitter>();
    ASSERT_EQ(emitters.size(), 2u);
    const SmokeEmitter& smoke = *emitters[0];
    const SmokeEmitter& steam = *emitters[1];

    // The tuned angles: 20 and 40 degrees for the cones, 10 for the steam's spin.
    constexpr float kNarrow = 0.34906587f;
    constexpr float kWide = 0.69813174f;
    constexpr float kSteamSpin = 0.17453294f;
    EXPECT_EQ(steam.params.devAngle, kNarrow);
    EXPECT_EQ(steam.params.rotationSpeed.variation, kSteamSpin);

    yard.run(1s);
    // In the tunnel the smoke is switched off, while the steam goes on. The smoke's parameters
    // still follow the speed, so they are right when it comes back.
    EXPECT_TRUE(smoke.isDisabled() && !steam.isDisabled());
    EXPECT_EQ(smoke.params.velocity.mean, 2000);
    EXPECT_EQ(smoke.params.devAngle, kNarrow);
    EXPECT_EQ(steam.params.velocity.mean, 1500);

    ASSERT_TRUE(yard.runUntilStopped(train));
    // The red signal stops the train beyond the tunnel, so the smoke is on again. Standing still
    // makes it slow and wide, while the steam just gets slower and keeps its narrow cone.
    EXPECT_FALSE(smoke.isDisabled());
    EXPECT_EQ(smoke.params.velocity.mean, 300);
    EXPECT_EQ(smoke.params.devAngle, kWide);
    EXPECT_EQ(steam.params.velocity.mean, 1000);
    EXPECT_EQ(steam.params.devAngle, kNarrow);

    yard.clickSignal("sem1");
    ASSERT_TRUE(yard.runUntilEmpty());
    // The emitters go with the train, so smoke and steam must not be read after this point.
    EXPECT_TRUE(allObjects<SmokeEmitter>().empty());
    EXPECT_EQ(allObjects<ResizeAffector>().size(), 2u) << "they last as long as the level";
}

TEST(Wagons, RunWithoutAnyAnchor)
{
    Layout yard;
    // The anchors are removed from the original group before the spawn, so the new train has none
    // of them. Each has to exist here, as the result of findNode() is dereferenced unchecked.
    for (const char* anchor :
         {"tr:$ap_ico", "tr:$ap_cam", "tr:$ap_lightA", "tr:$ap_lightB", "tr:$ap_flare_A"})
        deleteNode(*findNode(anchor, handleOf(findNode("tr:hazard"))));
    addPlainLine(yard);
    yard.load(kLinePortals);
    Train& train = yard.spawn("hazard", "railIn", "railOut");
    yard.run(9s);
    yard.network.setTrainLights(0, 1);
    yard.network.followTrain(&train);
    // Without its anchors the train cannot be followed; the request is dropped and the run goes on
    // to the end.
    EXPECT_FALSE(yard.network.followedTrain());
    EXPECT_TRUE(yard.runUntilEmpty());
}

} // namespace
} // namespace ferrovane::test
