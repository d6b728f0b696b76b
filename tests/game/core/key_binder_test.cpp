/*
 * Plays small scripts of bind commands and key strokes against the key binder and compares the
 * messages that come out, in order. Each host event goes through the binding table, and an event
 * with no message leaves no trace. The last test lays stored settings over the script's bindings,
 * through actions that work on the same table.
 */
#include "game/core/key_actions.h"
#include "game/core/key_binder.h"
#include "game/core/settings_file.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using testing::ElementsAre;

struct KeyBindings : testing::Test, TestHost, EventListener {
    KeyBinder binder;
    ListenerRegistration listening{*this, {.keys = true}};
    std::vector<std::string> messages;

    KeyBindings() { binder.registerKeyBinder(); }

    void onEvent(const HostEvent& event) override
    {
        if (std::string message = binder.table().messageOf(event); !message.empty())
            messages.push_back(message);
    }

    std::vector<std::string> messagesOf(std::string_view script)
    {
        play(script);
        return std::exchange(messages, {});
    }
};

TEST_F(KeyBindings, AKeyRunsItsLatestMessagesAndRebindingWarns)
{
    // The three later bind lines change nothing: one has no message, one names the key in upper
    // case, one has no key.
    EXPECT_THAT(messagesOf("bind w go stop\nbind w\nbind W a b\nbind\nkey w"), ElementsAre("go", "stop"));
    EXPECT_EQ(logged("Key already binded"), 0);

    // A binding is replaced as a whole: the new one has no message for the release, so "stop" goes
    // too.
    EXPECT_THAT(messagesOf("bind w \"run %s\"\nkey w"), ElementsAre("run %s"));
    EXPECT_EQ(logged("Key already binded!!\nKEY:34/w, msg_down: go->run %s, msg_up: stop->"), 1);
    EXPECT_THAT(messagesOf("unbind w\nkey w"), ElementsAre());
}

TEST_F(KeyBindings, TheLongestCombinationThatANewKeyCompletesWins)
{
    // lshift+a and a+lshift name the same combination, so "two+" takes the place of "old". The
    // single key and the four lines without a proper key list or message bind nothing.
    play(
        "bind a a+ a-\nbind s s+ s-\nbind q q+ q-\nbind_combo q alone\n"
        "bind_combo lshift+a old old\nbind_combo a+lshift two+ two-\nbind_combo s+a+lshift three+ three-\n"
        "bind_combo lshift++a no\nbind_combo lshift+a+ no\nbind_combo lshift+a+what no\nbind_combo lshift+a");

    EXPECT_THAT(messagesOf("key q"), ElementsAre("q+", "q-"));
    // a goes down alone and sends a+, then lshift completes the pair. The first of its keys to
    // rise sends two- in place of a-.
    EXPECT_THAT(messagesOf("down a\ndown lshift\nkey w\nup a\nup lshift"), ElementsAre("a+", "two+", "two-"));
    EXPECT_THAT(messagesOf("down s\ndown lshift\ndown a\nup s\nup a"),
                ElementsAre("s+", "three+", "three-", "a-"));
}

TEST_F(KeyBindings, TheSettingsMoveActionsButOnlyToKeysThatExist)
{
    SettingsFile settings;
    // Forward and backward trade keys, so moving one must not wipe out the other.
    user.writeWide(settings.name(), "step_forward_down=s\nstep_backward_down=w\nhuds_toggle=j\n"
                                    "map_on=x\" \"quit\nstep_left_down=\nrot_left_down=r");
    settings.load();
    play("bind w step_forward_down step_forward_up\nbind s step_backward_down step_backward_up\n"
         "bind a step_left_down step_left_up\nbind h huds_toggle\nbind m map_on map_off\n"
         "bind key_error kept");
    KeyActions actions(binder.table(), settings);
    actions.bindActionsFromSettings();

    // The quoted value names no key and neither does the empty one, so map and step_left keep the
    // keys of the script.
    EXPECT_THAT(messagesOf("key s\ndown w\ndown a\nkey h\nkey j\nkey x\nkey m\nkey r"),
                ElementsAre("step_forward_down", "step_forward_up", "step_backward_down", "step_left_down",
                            "huds_toggle", "map_on", "map_off", "rot_left_down", "rot_left_up"));
    EXPECT_EQ(settings.getSettingString("step_forward_up"), "s");
    EXPECT_EQ(actions.keyForAction(kKeyActions[3]), Key::Error);
    EXPECT_EQ(binder.table().keys.at(Key::Error).msgDown, "kept")
        << "the script gave rot_left no key to take";
}

} // namespace
} // namespace ferrovane::test
