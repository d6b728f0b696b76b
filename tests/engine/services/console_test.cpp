/*
 * Checks the engine's services through the engine that TestHost gives: commands and variables,
 * host events, held keys, scripts and sound. Handler and Listener turn a callback into the
 * interface the engine calls, so a test can note what arrives and change registrations from inside
 * a call. GoogleTest builds a new fixture for each test, so nothing set in one test reaches the
 * next. Input takes effect as frames run, which is why the tests call play(), run() or frame()
 * before they look at results.
 */
#include "engine/services/script.h"
#include "game/core/registrations.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <sstream>

namespace ferrovane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

struct Handler final : CommandHandler {
    // Must be set before the first command arrives: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(const CommandArgs&)> run;

    bool onCommand(const CommandArgs& args) override
    {
        run(args);
        return true;
    }
};

struct Listener final : EventListener {
    std::function<void(const HostEvent&)> run;

    void onEvent(const HostEvent& event) override { run(event); }
};

class Services : public testing::Test, public TestHost {};

TEST_F(Services, ACommandGetsItsWordsAndMayRemoveItsOwnHandler)
{
    Handler handler;
    // An optional, so that the handler can end its own registration while it is being called.
    std::optional<CommandRegistration> registration;
    registration.emplace(handler).bind("say");
    std::vector<std::string> words;
    handler.run = [&](const CommandArgs& args) {
        // The loop stops at the first index without a word. An empty word is still a word, so the
        // "" at index 2 does not end it.
        for (int i = 0; args.text(i); ++i)
            words.emplace_back(*args.text(i));
        EXPECT_EQ(args.intArg(3), -7);
        EXPECT_EQ(args.floatArg(4), 2.5f);
        // Index 4 is "2.5", which is no whole number; index 5 is "nan", which is refused as a
        // float; index 9 is past the last word.
        EXPECT_FALSE(args.intArg(4) || args.floatArg(5) || args.intArg(9));
        // The later "say again" then finds no handler. If it did, words would hold more than six
        // entries.
        registration.reset();
    };

    // One script with a comment line, CR LF and bare LF endings, leading blanks, a tab, a trailing
    // comment, an unknown command and a last line without a line feed. None of it may be logged.
    data.write("twice.sc",
               "# said twice\r\n  say \"a b\"\t\"\" -7 2.5 nan // and no more\r\nunknown\nsay again");
    engine.runScript("twice.sc");
    EXPECT_THAT(words, ElementsAre("say", "a b", "", "-7", "2.5", "nan"));
    EXPECT_TRUE(log.empty());
}

TEST_F(Services, SetKeepsAVariablesTypeAndPlace)
{
    // Held as references across the set commands, so the values read below also show that a record
    // stays where it was.
    const CvarRecord& fogEnd = *engine.findCvar("sv_fog_end");
    const CvarRecord& ambient = *engine.findCvar("sv_ambient_color");
    for (const char* line :
         {"set sv_fog_end 900", "set sv_ambient_color 1 2 300", "set early 2", "set real 0.5"})
        engine.execute(line);
    EXPECT_EQ(fogEnd.floatValue, 900);
    // 300 is clamped to 255, and alpha is 255 although three numbers were given.
    EXPECT_EQ(ambient.colour(), (Colour32{1, 2, 255, 255}));
    EXPECT_EQ(engine.findCvar("real")->type, CvarType::Float);
    // "early" was set before it was registered: the registration brings the type, float, and the
    // value set earlier wins over the default of 1.
    EXPECT_EQ(engine.registerCvar("early", CvarRecord::ofFloat(1)).floatValue, 2);

    // Four refusals: too many numbers for a float, a value that is not finite, too few numbers for
    // a colour, and no name. The old value stays.
    for (const char* line : {"set sv_fog_end 1 2 3", "set sv_fog_end inf", "set sv_ambient_color 5", "set"})
        engine.execute(line);
    EXPECT_EQ(fogEnd.floatValue, 900);
    EXPECT_EQ(logged("cannot set"), 4);
}

TEST_F(Services, EventsComeInOrderInOneFrameWhileListenersComeAndGo)
{
    std::string heard;
    Listener first, second, late, deaf;
    const auto record = [&heard](char who) {
        return [&heard, who](const HostEvent& event) { heard += who + std::to_string(event.param); };
    };
    second.run = record('s');
    late.run = record('l');
    deaf.run = record('d');
    first.run = [&](const HostEvent& event) {
        record('f')(event);
        if (event.param != 1)
            return;
        // Posted during delivery, this event joins the end of the queue and is still heard in the
        // same frame, after event 2.
        engine.postEvent({.type = HostEventType::Click, .param = 3});
        // Takes effect at once: second, next in line for event 1, no longer hears it. The listener
        // added below starts with event 2, which gives f1, then f2l2, then f3l3.
        engine.removeListener(second);
        engine.addListener(late, {.widgets = true});
    };
    engine.addListener(first, {.widgets = true});
    engine.addListener(second, {.widgets = true});
    // Does not ask for widget events, so no 'd' may appear among the clicks.
    engine.addListener(deaf, {.rawInput = true, .keys = true});

    for (const int param : {0, 1, 2})
        engine.postEvent({.type = HostEventType::Click, .param = param});
    frame();
    EXPECT_EQ(heard, "f0s0f1f2l2f3l3");
}

TEST_F(Services, LosingTheFocusReleasesWhatIsHeld)
{
    std::vector<std::pair<HostEventType, int>> heard;
    Listener listener;
    listener.run = [&](const HostEvent& e) {
        // The count is read during the event, which shows that the keyboard's state changes before
        // listeners are told.
        heard.emplace_back(e.type, engine.input().keyboardState().downCount);
    };
    const ListenerRegistration registration(listener, {.rawInput = true, .keys = true});

    // The repeated "down w" and the "up s" of a key that is not held make no event, so two keys
    // are down when the focus goes.
    play("down w\ndown w\nup s\ndown a");
    engine.input().loseFocus();
    using enum HostEventType;
    using std::pair;
    EXPECT_THAT(heard, ElementsAre(pair(RawKeyDown, 1), pair(RawKeyDown, 2), pair(RawKeyUp, 1),
                                   pair(RawKeyUp, 0), pair(StopMotion, 0)));
}

TEST_F(Services, AScriptTakesItsFramesAimsAndNamesTheLineThatFails)
{
    addCamera("cam");
    addBox("ms:ahead", {-10, -10, 990}, {10, 10, 1010}, &addTransform("tr:ahead"));
    addBox("ms:behind", {-10, -10, -1010}, {10, 10, -990});
    int frames = 0;
    onTick = [&frames] { ++frames; };

    play("wait 0.5\nmove 1 2\n# nothing\nset a 1\nkey escape\naim tr:ahead");
    // The terms follow the script: 30 frames for the half second, 1 for the move, 2 for the key
    // and 1 for the aim. The comment and the set take none.
    EXPECT_EQ(frames, 30 + 1 + 2 + 1);
    // The box straight ahead of the camera lies at the middle of the 1600 x 1200 UI units.
    EXPECT_EQ(engine.pointer().mousePosition(), (Vec3{800, 600, 0}));
    // After "try" a failure is printed and the script goes on; the second aim succeeds and prints
    // nothing.
    EXPECT_EQ(play("try aim ms:behind\ntry aim tr:ahead"), "failed: it is out of view\n");

    EXPECT_THAT(
        [this] { play("\naim ms:behind\nset a 2"); },
        ThrowsMessage<std::runtime_error>(HasSubstr("script:2: 'aim ms:behind' failed: it is out of view")));
    EXPECT_EQ(engine.findCvar("a")->intValue, 1);
}

TEST_F(Services, AScriptThatTheGameCutsShortFailsUnlessOnlyWaitsAreLeft)
{
    std::ostringstream output;
    std::istringstream waits("wait 1\nwait 1");
    // No frame runs between construction and check, so both scripts still have lines left. Here
    // these are waits, which is no failure.
    engine::Script(engine, "waits", waits, output).checkFinished();
    EXPECT_FALSE(engine.log().failure());
    std::istringstream more("wait 1\nkey a");
    engine::Script(engine, "more", more, output).checkFinished();
    EXPECT_THAT(engine.log().failure().value_or(""), HasSubstr("more:2"));
}

TEST_F(Services, WithoutADeviceASoundStillLastsItsLengthAndAStallIsShort)
{
    data.writeSound("music/01", 1);
    data.writeSound("groups/rolling", 1);
    SoundHandle music = 5;
    // Both calls run, since the first gives false. The second failure must not be logged again.
    EXPECT_FALSE(engine.sound().open("music/02", music, {}) || engine.sound().open("music/02", music, {}));
    EXPECT_EQ(music, kNoSound);
    EXPECT_EQ(logged("missing sound 'music/02'"), 1);

    ASSERT_TRUE(engine.sound().open("music\\01", music, {}));
    engine.sound().start(music, false);
    engine.sound().play("music/01");
    SoundSource& source = *engine.objects().create<SoundSource>(ObjectLayer::Level);
    source.setGroup("rolling");
    source.play(true);

    // A frame of one hour. The sound of one second still plays after 0.7 s more and has ended
    // after 0.8 s, so the stall counted for between 0.2 and 0.3 s.
    engine.beginFrame(3600);
    run(0.7s);
    EXPECT_EQ(playing("music/01"), 2);
    run(0.1s);
    EXPECT_FALSE(engine.sound().isPlaying(music));
    // The group's sound is as long as the others, so it still plays because it repeats.
    EXPECT_TRUE(source.isPlaying());

    engine.sound().release(music);
    engine.beginLoading();
    EXPECT_EQ(music, kNoSound);
    EXPECT_TRUE(engine.sound().voices().empty());
}

} // namespace
} // namespace ferrovane::test
