#pragma once

#include "game/app/game_app.h"
#include "support/test_host.h"

namespace ferrovane::test {

/// The least that the game starts on: the default keys, and empty scenes for the trains, the intro and
/// each of the levels, whose display names are their names. Every UI string is missing.
void writeBareGame(const TempFolder& data, const std::vector<std::string>& levels);

/// In UI units.
Vec2 centreOf(const UiElement& element);

/// The whole module, run as the launcher runs it. It is stopped at the latest when this goes.
class GameHost : public TestHost {
public:
    using TestHost::TestHost;
    ~GameHost() { stop(); }

    void start();
    void stop();
    /// Whether a tick has answered that the game is over.
    bool hasEnded() const { return ended_; }
    static GameApp& app() { return *currentApp; }

    template <typename Kind>
    static bool isOn()
    {
        return dynamic_cast<Kind*>(app().currentScreen()) != nullptr;
    }

    /// Runs until a screen of that kind is current and has come to rest. Throws when none comes.
    template <typename Kind>
    void await()
    {
        if (!runUntil(isOn<Kind>, 5s))
            throw std::runtime_error(std::string("never came to ") + typeid(Kind).name());
        run(1s);
    }

    /// Whether a label on screen has that text.
    static bool shows(std::u16string_view text);
    /// The control on screen whose caption is the UI string of that id. Throws when there is none.
    static UiElement& control(std::string_view captionId);
    void click(Vec2 point);
    /// On the middle of that control.
    void click(std::string_view captionId);

private:
    bool ended_ = false;
};

} // namespace ferrovane::test
