/*
 * Plays spells of weather and whole days, and checks the sun, sky, fog, showers, rain sounds and
 * train lights that the environment drives. Days sets up a stage with a sun, a skybox, sounds and
 * a default script; a test starts a level first, then steps time in frames of 0.1 s with play or
 * changeTo. Apart from the kind of weather, results are read from script variables, scene objects,
 * the sound engine and the pair that the callback stores in trainLights. The random seed is fixed,
 * so that spells fall alike in each run.
 */
#include "game/environment/environment.h"
#include "game/environment/particles/weather_emitter.h"
#include "game/environment/stage.h"

namespace ferrovane {
namespace {

constexpr double kFrame = 0.1;
/// Of the default day of 120 s.
constexpr double kTransition = 10.8;
constexpr Matrix4 kOwnSun = kPointingDown * makeTranslation({0, 3000, 4000});
constexpr Colour32 kOwnSunColour{250, 240, 230, 255};

class Days : public Stage {
protected:
    Days()
    {
        sharedRandom.mtSeed(7);
        clock.setSmoothing(1, kFrame);
        environment.registerEnvironmentCvars();
        addGravity();
        sun = addSun(kOwnSun);
        sun.light->setColour(kOwnSunColour);
        sun.light->setIntensity(0.8f);

        const auto [node, mesh] = createChildMeshNode(&worldRoot(), ObjectLayer::Level);
        node.setName("ms:skybox");
        mesh.makeSubsets(2)->setMaterial(&sky); // the second subset has none

        bed.data.writeSound("ambient/rain_light", 0.1);
        bed.data.writeSound("ambient/rain_heavy", 0.1);
        hostEngine().execute("set v_render_scene_mode 2");
        bed.data.write("level_def.sc", "set sv_ambient_color 1 2 3 4\nset sv_fog_color 5 6 7 8\n"
                                       "set sv_fog_start 11\nset sv_fog_end 22\n");
    }

    void startLevel(const std::string& script)
    {
        bed.data.write("level.sc", script);
        environment.setupLevelEnvironment("level");
    }

    /// The script lines that leave only this kind of weather.
    static std::vector<std::string> weightsFor(WeatherKind kind)
    {
        // The names must stand in the order of WeatherKind, since the count of lines so far is
        // compared with the kind: for the third kind it is 2 when the rain line is built, and that
        // line gets the 1.
        std::vector<std::string> lines;
        for (const char* name : {"sun", "fog", "rain", "rain_fog", "snow", "snow_fog"})
            lines.push_back(std::string("set gv_") + name + "_perc " +
                            (lines.size() == std::size_t(kind) ? "1" : "0"));
        return lines;
    }

    void startLevel(WeatherKind kind, std::string script = "")
    {
        for (const std::string& line : weightsFor(kind))
            script += "\n" + line;
        startLevel(script);
    }

    void play(double seconds)
    {
        // Rounded, not cut, so that 2.7 s gives 27 frames even if the division lands just under.
        // The stage's time has to move before the clock ticks, and the clock before the
        // environment uses it.
        for (long i = std::lround(seconds / kFrame); i > 0; --i) {
            frame(kFrame);
            clock.tick();
            environment.updateEnvironment();
        }
    }

    /// Plays until the frame in which the next kind starts.
    void changeTo(WeatherKind kind)
    {
        // New weights count at the next choice of weather, so the running spell is played out.
        // Stopping at the very frame of the change lets callers time a fade from its start. The
        // count is watched, not the kind, as a kind can follow itself.
        for (const std::string& line : weightsFor(kind))
            hostEngine().execute(line);
        for (const unsigned changes = environment.weather().changes();
             environment.weather().changes() == changes;)
            play(kFrame);
    }

    /// The volume of each sound that has not been released, by the name of its file.
    std::map<std::string, float> openLoops()
    {
        std::map<std::string, float> volumes;
        for (const auto& [handle, voice] : bed.engine.sound().voices()) {
            EXPECT_TRUE(voice.loops && voice.startedAt);
            volumes[std::filesystem::path(voice.clip->path).stem()] = voice.gain;
        }
        return volumes;
    }

    static const CvarRecord& cvar(const char* name) { return *hostEngine().findCvar(name); }
    static std::vector<WeatherEmitter*> showers() { return allObjects<WeatherEmitter>(); }
    Colour32 skyColour() const { return sky.constParam(MaterialSlot::Colour).colour(); }

    // The clock and trainLights stand before environment, which is given the one and writes to the
    // other through its callback: members are destroyed in reverse order, so both outlive it.
    FrameClock clock{&host().clock()};
    Vec2 trainLights{9, 9};
    Environment environment{clock, [this](float day, float fog) { trainLights = {day, fog}; }};
    Sun sun;
    Material& sky = createObject<Material>(ObjectLayer::Level);
};

TEST_F(Days, StartEachLevelFromTheDefaultsAndItsScripts)
{
    bed.data.write("level_def.sc", "set gv_day_duration 50\nset gv_sun_elevation 3\n");
    startLevel("set gv_day_duration 60\nset gv_fog_end_foggy 5\n");
    EXPECT_EQ(cvar("gv_day_duration").floatValue, 60);
    EXPECT_EQ(cvar("gv_sun_elevation").floatValue, 3);

    // This level's script is missing, so the duration falls back to the 50 of the default script,
    // and the fog end to 100000 instead of the 5 that the first level set.
    environment.setupLevelEnvironment("other");
    EXPECT_EQ(cvar("gv_day_duration").floatValue, 50);
    EXPECT_EQ(cvar("gv_fog_end_foggy").floatValue, 100000);
    EXPECT_TRUE(bed.logged("Couldn't read the script file \"other.sc\"!"));
}

TEST_F(Days, ShareOutTheWeatherByItsWeights)
{
    // These stand in the order of WeatherKind and add up to 500. Fog and rain keep their defaults
    // of 100 and 50, and -80 counts as 0. Sun can so expect 300 * 100 / 500 = 60 spells.
    const std::array weights{300, 100, 50, 0, 25, 25};
    startLevel("set gv_sun_perc 300\nset gv_rain_fog_perc -80\nset gv_snow_perc 25\nset gv_snow_fog_perc 25\n"
               "set v_max_weather_particles 50\n");
    constexpr int kSpells = 100;
    std::array<int, kWeatherKindCount> spells{};
    const Weather& weather = environment.weather();
    while (weather.changes() <= kSpells) {
        // A copy, because weather refers to the live state, which changes during the inner loop.
        const Weather spell = weather;
        const double start = clock.totalTime();
        while (weather.changes() == spell.changes())
            play(kFrame);
        ++spells[static_cast<int>(spell.kind())];
        // Foggy spells last 24 to 32.4 s and the others 30 to 48 s, with one frame to spare
        // because a change falls on a frame.
        if (isFoggyWeather(spell.kind()))
            EXPECT_NEAR(clock.totalTime() - start, 28.2, 4.2 + kFrame);
        else
            EXPECT_NEAR(clock.totalTime() - start, 39, 9 + kFrame);
        EXPECT_LE(showers().size(), 2u);
    }
    for (int kind = 0; kind < kWeatherKindCount; ++kind)
        EXPECT_NEAR(spells[kind], weights[kind] * kSpells / 500.0, weights[kind] ? 2 : 0) << kind;
}

TEST_F(Days, FadeRainAndFogInAndOut)
{
    startLevel(WeatherKind::Sun, "set gv_day_duration 120\nset gv_fog_color_foggy 42 42 42 255");
    changeTo(WeatherKind::RainWithFog);
    ASSERT_EQ(showers().size(), 1u);
    const WeatherEmitter& rain = *showers().front();
    EXPECT_EQ(rain.targetCount(), 35u);

    play(kTransition / 4);
    // A quarter of the way through, 1000 drops give 250, the fog end has come from 700000 to
    // 550000 on its way to 100000, and the sun is at 1 - 0.25 = 0.75. In full fog it stops at 0.13
    // instead of reaching 0.
    EXPECT_NEAR(rain.targetCount(), 250, 1);
    EXPECT_NEAR(cvar("sv_fog_end").floatValue, 550000, 10);
    EXPECT_EQ(cvar("sv_fog_color").colour(), (Colour32{192, 192, 192, 255}));
    EXPECT_NEAR(sun.light->intensity(), 0.75, 1e-4);
    EXPECT_NEAR(trainLights.y, 0.25, 1e-4);

    play(kTransition);
    EXPECT_NEAR(rain.particles().liveCount(), 950, 60);
    EXPECT_EQ(cvar("sv_fog_end").floatValue, 100000);
    EXPECT_FLOAT_EQ(sun.light->intensity(), 0.13f);

    changeTo(WeatherKind::Sun);
    play(kTransition / 4);
    EXPECT_NEAR(rain.targetCount(), 750, 1);
    EXPECT_NEAR(trainLights.y, 0.75, 1e-4);
    play(kTransition * 3 / 4 + kFrame);
    EXPECT_EQ(showers().size(), 1u) << "the last drops are still falling";
    // Once the shower is gone, rain refers to a deleted emitter, so the checks below do without
    // it.
    play(5);
    EXPECT_TRUE(showers().empty());
    EXPECT_EQ(cvar("sv_fog_end").floatValue, 700000);
}

TEST_F(Days, CrossFadeTheRainSoundsAndReleaseThem)
{
    using testing::FloatNear;
    using testing::Pair;
    using testing::UnorderedElementsAre;
    startLevel(WeatherKind::Rain);
    play(1);
    EXPECT_THAT(openLoops(), UnorderedElementsAre(Pair("rain_light", 1)));
    const WeatherEmitter& rain = *showers().at(0);
    // One second of the 10.8 s fade gives 1000 / 10.8, about 93 drops. The sound does not share
    // this fade and is at 1 already.
    EXPECT_NEAR(rain.targetCount(), 1000 / kTransition, 1) << "the level's first rain fades in";

    changeTo(WeatherKind::RainWithFog);
    play(kTransition / 4);
    EXPECT_THAT(openLoops(), UnorderedElementsAre(Pair("rain_light", FloatNear(0.75f, 0.01f)),
                                                  Pair("rain_heavy", FloatNear(0.25f, 0.01f))));
    EXPECT_EQ(rain.targetCount(), 1000u) << "rain that goes on falls as hard";
    play(kTransition);
    EXPECT_THAT(openLoops(), UnorderedElementsAre(Pair("rain_heavy", FloatNear(1, 0.01f))));

    // A cross-fade begun again would show as a gain below 1 a quarter of the way through.
    changeTo(WeatherKind::RainWithFog); // the same again
    play(kTransition / 4);
    EXPECT_THAT(openLoops(), UnorderedElementsAre(Pair("rain_heavy", 1)));
    EXPECT_EQ(rain.targetCount(), 1000u);

    environment.stopRainEffects();
    EXPECT_THAT(openLoops(), testing::IsEmpty());
}

TEST_F(Days, FadeInAShowerMadeAnewAfterTheEffectsWereOff)
{
    startLevel(WeatherKind::Rain);
    play(1);
    hostEngine().execute("set v_use_env_effects 0");
    play(kFrame);
    hostEngine().execute("set v_use_env_effects 1");
    changeTo(WeatherKind::RainWithFog); // the rain that fell before went with the effects
    ASSERT_EQ(showers().size(), 1u);
    // The spell before was rain too, yet this emitter is new and fades in: 250 a quarter of the
    // way through, not the 1000 of rain that goes on.
    play(kTransition / 4);
    EXPECT_NEAR(showers().front()->targetCount(), 250, 1);
}

TEST_F(Days, LetSnowSpinAsItFalls)
{
    startLevel(WeatherKind::Snow);
    play(12);
    ASSERT_EQ(showers().size(), 1u);
    const ParticlePool& flakes = showers().front()->particles();
    EXPECT_NEAR(flakes.velocity[0].y, -243.2, 0.1);
    EXPECT_NE(flakes.rotation[0].value, 0);
}

TEST_F(Days, DoNotBringBackSnowThatOutlastsTheNextSpell)
{
    // A day of 40 s shortens the transition to 3.6 s and the spells with it, so the snow is still
    // there after the whole fog. Fading it out afresh for the sun would start near 1000; its
    // target stays at 35.
    startLevel(WeatherKind::Snow, "set gv_day_duration 40");
    changeTo(WeatherKind::Fog);
    changeTo(WeatherKind::Sun);
    ASSERT_EQ(showers().size(), 1u);
    EXPECT_EQ(showers().front()->targetCount(), 35u);
}

TEST_F(Days, CarryTheSunFromHorizonToHorizon)
{
    startLevel(WeatherKind::Sun, "set gv_sun_elevation 0\nset gv_sun_horizon_angle 0");
    const auto expectSunAt = [&](Vec3 place) {
        const Matrix4& matrix = sun.transform->matrix();
        EXPECT_LT(length(matrix.translation() - place), 1);
        EXPECT_LT(length(matrix.zAxis() + place / 5000), 1e-3);
    };
    environment.updateEnvironment();
    expectSunAt({5000, 0, 0});
    EXPECT_EQ(sun.light->colour(), (Colour32{230, 153, 153, 255}));
    EXPECT_EQ(sun.light->intensity(), 1) << "the first morning does not fade in";

    play(20); // 30 degrees up: 0.39 of the way from the middle colours to the high ones
    // 20 of 120 s is a sixth of the half circle, 30 degrees: 5000 * cos 30 = 4330 and 5000 * sin
    // 30 = 2500.
    expectSunAt({4330, 2500, 0});
    EXPECT_EQ(cvar("sv_ambient_color").colour(), (Colour32{120, 120, 120, 255}));
    EXPECT_EQ(skyColour(), (Colour32{180, 180, 180, 255}));

    play(40);
    expectSunAt({0, 5000, 0});
    EXPECT_EQ(sun.light->colour(), kWhite);
    EXPECT_NEAR(trainLights.x, 0.5, 1e-4);

    // The sun fades over 3.5 s at either horizon: 0.7 s before the end leaves 0.7 / 3.5 = 0.2, and
    // 2.1 s into the next day gives 2.1 / 3.5 = 0.6. By then it is back near x = 5000.
    play(60 - 0.7);
    EXPECT_NEAR(sun.light->intensity(), 0.2, 1e-3);
    play(0.7 + 2.1);
    EXPECT_NEAR(sun.light->intensity(), 0.6, 0.03);
    EXPECT_GT(sun.transform->matrix().translation().x, 4900);
    play(2);
    EXPECT_EQ(sun.light->intensity(), 1);
}

TEST_F(Days, KeepTheLevelsSunUnlessTheLightingIsRealistic)
{
    startLevel(WeatherKind::Fog);
    play(1);
    hostEngine().execute("set v_render_scene_mode 1");
    play(1);
    EXPECT_EQ(sun.transform->matrix(), kOwnSun);
    EXPECT_EQ(sun.light->intensity(), 0.8f);
    EXPECT_EQ(cvar("sv_ambient_color").colour(), (Colour32{128, 128, 128, 255}));
    EXPECT_EQ(skyColour(), kWhite);
    // The day share is sent as -1 while the level's own sun is in use, but the fog share still
    // reaches the lights.
    EXPECT_EQ(trainLights, (Vec2{-1, 1}));
}

TEST_F(Days, RestoreTheLevelExactlyWhenSwitchedOff)
{
    startLevel(WeatherKind::Snow);
    changeTo(WeatherKind::RainWithFog);
    play(2);
    // Snow is going and rain is coming, so the switch has to clear away two showers and a sound in
    // the middle of their fades.
    ASSERT_EQ(showers().size(), 2u);

    hostEngine().execute("set v_use_env_effects 0");
    play(60);
    EXPECT_EQ(sun.transform->matrix(), kOwnSun);
    EXPECT_EQ(sun.light->colour(), kOwnSunColour);
    EXPECT_EQ(sun.light->intensity(), 0.8f);
    EXPECT_EQ(cvar("sv_ambient_color").colour(), (Colour32{1, 2, 3, 4}));
    EXPECT_EQ(cvar("sv_fog_color").colour(), (Colour32{5, 6, 7, 8}));
    EXPECT_EQ(cvar("sv_fog_start").floatValue, 11);
    EXPECT_EQ(cvar("sv_fog_end").floatValue, 22);
    EXPECT_EQ(skyColour(), kWhite);
    EXPECT_EQ(trainLights, (Vec2{-1, -1}));
    EXPECT_TRUE(showers().empty());
    EXPECT_TRUE(openLoops().empty());

    hostEngine().execute("set v_use_env_effects 1");
    play(kFrame);
    EXPECT_EQ(trainLights.x, 0) << "a new day begins";
}

TEST_F(Days, DoNotPassInALevelWithoutASun)
{
    deleteNode(*findNode(kSunNodeName));
    startLevel(WeatherKind::Rain);
    play(1);
    EXPECT_TRUE(showers().empty());
    EXPECT_EQ(cvar("sv_fog_end").floatValue, 22);
    // Still the 9s that trainLights began with, so the callback has sent nothing.
    EXPECT_EQ(trainLights, (Vec2{9, 9}));
}

TEST_F(Days, SurviveScriptsThatMakeNoSense)
{
    // A duration of 0 would turn the share of the day into a division by zero, and 3e38 is close
    // to the largest float. The particle limit is held as well: 2000000000 still gives a pool of
    // at most 65536.
    for (const char* script : {"set gv_day_duration 0", "set gv_day_duration -5", "set gv_day_duration 3e38",
                               "set v_max_weather_particles -1", "set v_max_weather_particles 2000000000"}) {
        SCOPED_TRACE(script);
        startLevel(WeatherKind::Rain, script);
        play(1);
        EXPECT_TRUE(isFinite(sun.transform->matrix()));
        EXPECT_TRUE(isFinite(Vec3{sun.light->intensity(), cvar("sv_fog_end").floatValue, trainLights.x}));
        EXPECT_LE(showers().at(0)->particles().capacity(), 65536);
        environment.stopRainEffects();
    }
}

} // namespace
} // namespace ferrovane
