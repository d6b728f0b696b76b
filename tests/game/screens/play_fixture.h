#pragma once

#include "game/railway/level/level_rules.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/trains/train.h"
#include "game/ui/image.h"
#include "menu_fixture.h"

namespace ferrovane::test {

/// The starter data without its tutorial. Time attack is played on the training level, with no train but
/// those that a test asks for, and the other modes, which do not offer that level, on the next.
struct PlayFixture : MenuFixture {
    LevelRules& rules = LevelRules::instance();
    RailNetwork& network = RailNetwork::instance();
    std::string package = "training.pkg";

    PlayFixture()
    {
        data.linkStarterData();
        data.write("tutorial.dat", "");
    }

    void selectLevel(std::string_view modeId)
    {
        start();
        await<MainMenuScreen>();
        if (modeId != "IDR_TIME_ATTACK") {
            app().levels().unlockNextLevel(package);
            package = "level001.pkg";
        }
        chooseMode(modeId);
    }

    void startRound(std::string_view modeId = "IDR_TIME_ATTACK")
    {
        selectLevel(modeId);
        go<GameScreen>("IDR_START");
        rules.setSpawnPause(LevelRules::kTutorialPause, true);
    }

    /// It waits at the entry's signal, bound for the blue exit by way of the station.
    Train& spawn(const std::string& options = "tg_halt")
    {
        if (!network.spawnTrain("rail_east", "diesel coach", "rail_approach", 0.5f, "rail_blue " + options))
            throw std::logic_error("the train was not spawned");
        return *network.trains().back();
    }

    LevelRecord& level() const { return *app().levels().findLevelByPackage(package); }

    /// Every image of that texture, whether shown or not.
    static std::vector<UiImage*> images(std::string_view texture,
                                        std::span<UiElement* const> below = topLevelElements())
    {
        std::vector<UiImage*> found;
        for (UiElement* element : below) {
            if (auto* image = dynamic_cast<UiImage*>(element); image && image->texture() == texture)
                found.push_back(image);
            std::ranges::copy(images(texture, element->childElements()), std::back_inserter(found));
        }
        return found;
    }

    static UiImage& image(std::string_view texture) { return *images(texture).at(0); }

    /// In the UI's space.
    static Vec2 cornerOf(const UiElement& element)
    {
        return element.toAbsolutePosition({element.getPosition().x, element.getPosition().y});
    }

    /// The corners of the score, the table and the clock.
    using Panels = std::array<Vec2, 3>;
    static constexpr Panels kAtBottom{{{32, 1058}, {288, 1058}, {1312, 1058}}};
    static constexpr Panels kBelow{{{-256, 1058}, {288, 1200}, {1600, 1058}}};
    static constexpr Panels kAtTop{{{32, 14}, {288, 14}, {1312, 14}}};
    static constexpr Panels kAbove{{{-256, 14}, {288, -142}, {1600, 14}}};

    static Panels panels()
    {
        return {cornerOf(image("ui/hud_score")), cornerOf(image("ui/hud_traintable")),
                cornerOf(image("ui/hud_time"))};
    }
};

} // namespace ferrovane::test
