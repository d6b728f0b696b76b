/*
 * Moves the score, clock and train table panels and the overview map between their places, and
 * keeps the labels up to date. Each move is a set of slides that report back to this object: the
 * end of the tagged one clears sliding_ and runs afterSlide_, which is how hiding, toggling and
 * leaving the level are chained. The labels read LevelRules, with the clock and the table cells
 * refreshed on a timer and the score when it changes or, in check point mode, every frame.
 */
#include "game/screens/hud.h"

#include "base/asked_names.h"
#include "base/format.h"
#include "game/app/game_app.h"
#include "game/railway/level/level_rules.h"
#include "game/ui/image.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

constexpr UiRect kScorePanel{32, 1058, 256, 128};
constexpr UiRect kClockPanel{1312, 1058, 256, 128};
constexpr UiRect kTablePanel{288, 1058, 1024, 128};

/// The heights at which a layout has things.
struct Placement {
    float panelsY;
    float hiddenTableY;
    float mapY;
};

constexpr Placement kAtBottom{1058, 1200, 32};
// The hidden table clears the upper edge, as its lower side is at -142 + 128 = -14.
constexpr Placement kAtTop{14, -142, 174};
// The score leaves to the left and the clock to the right, and the map moves to the middle.
constexpr float kHiddenScoreX = -256;
constexpr float kHiddenClockX = 1600;
constexpr Vec2 kCentredMap{32, 103};
// All slides of a set start together and take equally long, so the end of one can stand for them
// all.
constexpr int kLastSlideTag = 1;

constexpr Colour32 kScoreColour{241, 71, 25, 255};
constexpr Colour32 kGrey{84, 84, 84, 255};
constexpr float kScoreFontSize = 50;
constexpr float kClockFontSize = 40;

constexpr float kDeltaSeconds = 10;
constexpr float kRefreshSeconds = 0.1f;

UiElement& createPanel(UiRect rect, std::string_view texture)
{
    UiElement& panel = createWindow(u"", rect, nullptr);
    createImage(u"", {0, 0, rect.width, rect.height}, &panel, texture);
    return panel;
}

UiLabel& addLabel(UiElement& panel, std::u16string_view text, UiRect rect, float fontSize, Colour32 colour,
                  AlignH alignH, AlignV alignV)
{
    UiLabel& label = createLabel(text, rect, kBoldFont, fontSize, &panel);
    label.setAlignment(alignH, alignV);
    label.setTextColour(colour);
    return label;
}

/// Such as "01:02:05"; zeros for a time that has run out.
std::u16string formatClock(double time)
{
    const int seconds = std::max(truncateToInt(time), 0);
    // For example, 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds. The hours start
    // again at 0 after 59.
    return formatWideString(u"%.2d:%.2d:%.2d", {seconds / 3600 % 60, seconds / 60 % 60, seconds % 60});
}

} // namespace

struct Hud::Widgets {
    UiElement& scorePanel = createPanel(kScorePanel, askedTexture("ui/hud_score"));
    UiElement& clockPanel = createPanel(kClockPanel, askedTexture("ui/hud_time"));
    UiElement& tablePanel = createPanel(kTablePanel, askedTexture("ui/hud_traintable"));
    // The first texts stand until a level sets its own.
    UiLabel& score = addLabel(scorePanel, u"5600", {0, 0, 256, 128}, kScoreFontSize, kScoreColour,
                              AlignH::Centre, AlignV::Middle);
    UiLabel& passmark =
        addLabel(scorePanel, u"(9999)", {57, 12, 98, 26}, 0, kGrey, AlignH::Left, AlignV::Top);
    UiLabel& delta = addLabel(scorePanel, u" ", {176, 28, 24, 24}, 0, kGrey, AlignH::Right, AlignV::Top);
    UiLabel& previousDelta =
        addLabel(scorePanel, u" ", {176, 12, 24, 24}, 0, kGrey, AlignH::Right, AlignV::Top);
    UiLabel& clock = addLabel(clockPanel, u"01:22", {53, 0, 150, 128}, kClockFontSize, kGrey, AlignH::Centre,
                              AlignV::Middle);
};

// table_ is built from map_ and widgets_, so both must stay declared before it. The cell timer
// starts out full, which makes the first update() fill the cells and the clock at once.
Hud::Hud(GameApp& app, std::string_view levelPackage, MapArea mapArea, GameMode mode)
    : app_(app), mode_(mode), map_(app, levelPackage, mapArea), widgets_(app.widgets().get<Widgets>()),
      table_(widgets_.tablePanel, map_, app.wagonsetCode()), cellTimer_(kRefreshSeconds)
{
    widgets_.score.setFontSize(mode == GameMode::CheckPoint ? kClockFontSize : kScoreFontSize);
    showScore();
    const int passmark = LevelRules::instance().params.passmark;
    widgets_.passmark.setText(mode == GameMode::TimeAttack ? formatWideString(u"%d", {passmark}) : u"");
    widgets_.delta.setText(u"");
    widgets_.previousDelta.setText(u"");

    const bool hasTasks = mode != GameMode::NewFreeRun;
    for (UiElement* panel : {&widgets_.scorePanel, &widgets_.clockPanel, &widgets_.tablePanel})
        panel->setVisible(hasTasks);
    if (hasTasks)
        map_.markExitsAndTargets();
}

Hud::~Hud()
{
    // The slides hold a pointer to this object and would otherwise report to it after its end.
    app_.dropEffects(*this);
}

// The panels

void Hud::showHudPanels()
{
    // Whoever was waiting for the panels to be gone is forgotten, since they are coming back.
    afterSlide_ = nullptr;
    if (!panelsShown_)
        slidePanels(true);
}

void Hud::hideHudPanels(std::function<void()> then)
{
    if (panelsShown_)
        slidePanels(false);
    // During a slide out panelsShown_ is already false, so no second slide starts and the new
    // callback replaces the old one. That is how the pause menu takes over a toggle that is under
    // way.
    if (sliding_)
        afterSlide_ = std::move(then);
    else
        then();
}

void Hud::toggleLayout()
{
    if (sliding_)
        return;
    if (!panelsShown_)
        return showHudPanels();

    // The new layout holds from here on: should the pause menu or the end of the round take the slide over,
    // the panels still come back in it.
    hideHudPanels([this] {
        if (layout_ == Layout::Top)
            showHudPanels();
    });
    // Must follow the call above: the slide out reads the old layout's heights at its start, and
    // the callback reads the new layout at its end. From Bottom the value becomes Top and the
    // panels return; from Top it becomes Bottom and they stay away until the next toggle.
    layout_ = layout_ == Layout::Bottom ? Layout::Top : Layout::Bottom;
}

void Hud::slidePanels(bool in)
{
    const auto slide = [this](UiElement& element, Vec2 from, Vec2 to, int tag) {
        // EffectTarget is a private base, so the conversion has to be made here; std::make_unique
        // could not do it from a Hud pointer.
        EffectTarget* target = this;
        app_.addEffect(std::make_unique<SlideEffect>(Screen::kSlideSeconds, element, tag, from, target, to));
    };
    const auto slidePanel = [&](UiElement& panel, Vec2 hidden, Vec2 shown, int tag = kNoEffectTag) {
        slide(panel, in ? hidden : shown, in ? shown : hidden, tag);
    };

    // A slide that is still running would fight the new one for the panels.
    app_.dropEffects(*this);
    const auto [y, hiddenTableY, mapY] = layout_ == Layout::Bottom ? kAtBottom : kAtTop;
    // The map starts from wherever it is now, so a slide that was cut short goes on without a
    // jump.
    const Vec3 map = map_.window().getPosition();
    slide(map_.window(), {map.x, map.y}, {kCentredMap.x, in ? mapY : kCentredMap.y}, kNoEffectTag);
    slidePanel(widgets_.scorePanel, {kHiddenScoreX, y}, {kScorePanel.x, y});
    slidePanel(widgets_.clockPanel, {kHiddenClockX, y}, {kClockPanel.x, y});
    slidePanel(widgets_.tablePanel, {kTablePanel.x, hiddenTableY}, {kTablePanel.x, y}, kLastSlideTag);
    panelsShown_ = in;
    sliding_ = true;
}

void Hud::onEffectDone(UiElement&, int tag)
{
    if (tag != kLastSlideTag)
        return;
    // Both members are cleared before the call, because the callback may start a new slide that
    // sets them again. Clearing them afterwards would make that slide look finished.
    sliding_ = false;
    if (const auto then = std::exchange(afterSlide_, nullptr))
        then();
}

// The labels

// Check point is played for seconds, and the other modes for points.
void Hud::showScoreDelta(int points, int seconds)
{
    deltaTimer_ = 0;
    const int delta = mode_ == GameMode::CheckPoint ? seconds : points;
    if (delta == 0)
        return;
    // After +50 and then -20, the upper label shows +50 and the lower one -20. An empty text is
    // not moved up, so it does not wipe an older one.
    if (!widgets_.delta.text().empty())
        widgets_.previousDelta.setText(widgets_.delta.text());
    widgets_.delta.setText(formatWideString(u"%+d", {delta}));
    showScore();
}

void Hud::showScore()
{
    const LevelRules& rules = LevelRules::instance();
    // A countdown that ends at 90 shows 00:01:00 when 30 seconds have elapsed.
    widgets_.score.setText(mode_ == GameMode::CheckPoint ? formatClock(rules.countdownEnd - rules.elapsed())
                                                         : formatWideString(u"%d", {rules.score}));
}

void Hud::update(float dt)
{
    // The countdown runs on by itself, whereas points are redrawn when showScoreDelta() reports a
    // change.
    if (mode_ == GameMode::CheckPoint)
        showScore();

    deltaTimer_ += dt;
    // A lone popup moves to the upper label after 10 seconds. In the next round the empty lower
    // text follows it up, so it is gone after about 20.
    if (deltaTimer_ > kDeltaSeconds) {
        deltaTimer_ = 0;
        widgets_.previousDelta.setText(widgets_.delta.text());
        widgets_.delta.setText(u"");
    }

    cellTimer_ += dt;
    if (cellTimer_ >= kRefreshSeconds) {
        // The cells get the time that has really passed: with frames of 0.04 seconds they are
        // refreshed at 0.12, and receive 0.12.
        table_.refreshTrainCells(std::exchange(cellTimer_, 0));
        widgets_.clock.setText(formatClock(LevelRules::instance().elapsed()));
    }
}

} // namespace ferrovane
