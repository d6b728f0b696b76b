#pragma once

#include "game/core/level_record.h"
#include "game/screens/overview_map.h"
#include "game/screens/train_table.h"
#include "game/ui/effects.h"

#include <functional>

namespace ferrovane {

/// What lies over a running level: the score, the clock and the train table on three panels that slide in
/// and out, and the overview map. It is made after its level has been loaded.
class Hud final : private EffectTarget {
public:
    Hud(GameApp& app, std::string_view levelPackage, MapArea mapArea, GameMode mode);
    ~Hud();

    OverviewMap& map() { return map_; }
    TrainTable& table() { return table_; }
    const TrainTable& table() const { return table_; }

    void showHudPanels();
    /// Calls `then` when the panels are out of view, which may be at once. A toggle that is under way keeps
    /// its new layout, but no longer brings the panels back.
    void hideHudPanels(std::function<void()> then);
    /// From the bottom to the top, from there out of view, and back to the bottom. Ignored during a slide.
    void toggleLayout();

    void showScoreDelta(int points, int seconds);
    /// Once a frame.
    void update(float dt);

private:
    enum class Layout { Bottom, Top };
    struct Widgets;

    void slidePanels(bool in);
    void onEffectDone(UiElement& element, int tag) override;
    void showScore();

    GameApp& app_;
    GameMode mode_;
    OverviewMap map_;
    const Widgets& widgets_;
    TrainTable table_;

    Layout layout_ = Layout::Bottom;
    /// Where the panels are, or are sliding to.
    bool panelsShown_ = false;
    bool sliding_ = false;
    std::function<void()> afterSlide_;
    // Seconds since the last score popup, and since the table was refreshed.
    float deltaTimer_ = 0;
    float cellTimer_;
};

} // namespace ferrovane
