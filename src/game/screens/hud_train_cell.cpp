/*
 * Draws one train as a stack of images over the same rectangle of the table, and as a marker on
 * the overview map. Each update() reads the train's task and state afresh, advances the blinking
 * and then sets visibility, colours and textures, so the train has to outlive its cell. Only the
 * blinking is remembered between updates.
 */
#include "game/screens/hud_train_cell.h"

#include "base/asked_names.h"
#include "base/format.h"
#include "game/app/background_ui.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/trains/train.h"
#include "game/screens/overview_map.h"
#include "game/ui/image.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

constexpr std::string_view kPlainBackground = askedTexture("ui/hud_cell_bkg");
constexpr std::string_view kSelectedBackground = askedTexture("ui/hud_cell_track_bkg");
constexpr UiRect kMarkerRect{0, 0, 30, 30};
constexpr float kLitSeconds = 1;
constexpr float kDarkSeconds = 0.3f;

constexpr Colour32 kBlack{0, 0, 0, 255};
constexpr Colour32 kRunningGreen{0, 255, 0, 255};
constexpr Colour32 kStandingYellow{255, 255, 0, 255};
constexpr Colour32 kBlockedRed{255, 0, 0, 255};

constexpr UiRect cellAt(Vec2 corner)
{
    return {corner.x, corner.y, HudTrainCell::kSize.x, HudTrainCell::kSize.y};
}

} // namespace

HudTrainCell::HudTrainCell(Train& train, UiElement& panel, Vec2 corner, const OverviewMap& map,
                           std::string_view wagonset)
    : train_(train), map_(map), backgroundImage_(createImage(u"", cellAt(corner), &panel, kPlainBackground)),
      mapMarker_(createImage(u"", kMarkerRect, &map.window(), askedTexture("ui/map_train"))),
      typeImage_(createImage(u"", cellAt(corner), &panel, askedTexture("ui/hud_cell_type"))),
      stationImage_(createImage(u"", cellAt(corner), &panel, askedTexture("ui/hud_cell_station"))),
      stateImage_(createImage(u"", cellAt(corner), &panel, askedTexture("ui/hud_cell_state"))),
      countdownLabel_(createLabel(u"00", cellAt(corner), kBoldFont, 30, &panel))
{
    // The icon is picked by wagon set and first wagon: a set "a" and a wagon "b" give "ui/train
    // icons/a/b".
    typeImage_.setImageTexture("ui/train icons/" +
                               std::string(wagonset).append("/").append(train.infoView().firstWagonName()));
    countdownLabel_.setTextColour(kBlack);
    countdownLabel_.setAlignment(AlignH::Centre, AlignV::Top);
    // Gives the elements their proper look at once; a step of 0 does not advance the blinking.
    update(0);
}

HudTrainCell::~HudTrainCell()
{
    // The elements are children of the panel and of the map's window, not of the cell, so they
    // have to be removed one by one.
    for (UiImage* image : {&backgroundImage_, &mapMarker_, &typeImage_, &stationImage_, &stateImage_})
        image->destroyElement();
    countdownLabel_.destroyElement();
}

void HudTrainCell::update(float dt)
{
    const auto [exitColour, targetColour, countdown] = task();
    mapMarker_.setColour(exitColour);
    map_.placeMarker(mapMarker_, train_.headPosition().xyz(),
                     train_.ownerNode()->child(0)->worldMatrix().xAxis());

    // Comes before the visibility is set, which depends on lit_. The map marker is left out of the
    // blinking.
    blink(dt);
    for (UiImage* image : {&typeImage_, &backgroundImage_, &stateImage_})
        image->setVisible(lit_);
    stationImage_.setVisible(lit_ && targetColour);
    // A negative countdown means that there is none to show, while 0 is still shown, as "00".
    countdownLabel_.setVisible(lit_ && countdown >= 0);

    typeImage_.setColour(exitColour);
    if (targetColour)
        stationImage_.setColour(*targetColour);
    showState();
    const bool selected = &train_ == RailNetwork::instance().selectedTrain();
    backgroundImage_.setImageTexture(selected ? kSelectedBackground : kPlainBackground);
    if (countdown >= 0)
        countdownLabel_.setText(formatWideString(u"%.2d", {countdown}));
}

// New free run sets no tasks.
HudTrainCell::Task HudTrainCell::task() const
{
    if (LevelRules::instance().spawnMode == SpawnMode::NewFreeRun)
        return {};
    const TrainInfoView info = train_.infoView();
    return {info.exitColour(), info.firstTargetColour(), info.countdownRemaining()};
}

void HudTrainCell::blink(float dt)
{
    blinkTimer_ += dt;
    if (!blinking_) {
        // Brings back a cell whose blinking was stopped while it was dark.
        lit_ = true;
    } else if (blinkTimer_ > (lit_ ? kLitSeconds : kDarkSeconds)) {
        // A phase ends with the first update past its limit: with steps of 0.12 seconds, the dark
        // phase of 0.3 lasts 0.36.
        lit_ = !lit_;
        blinkTimer_ = 0;
    }
}

void HudTrainCell::showState()
{
    const TrainInfoView info = train_.infoView();
    // Tested first, so that a blocked train shows red whether or not it also counts as stopped.
    if (info.isBlocked())
        stateImage_.pulse(kBlockedRed);
    else if (!info.isStopped())
        stateImage_.setColour(kRunningGreen);
    else if (blinking_)
        stateImage_.setColour(kStandingYellow);
    else
        stateImage_.pulse(kStandingYellow);
}

} // namespace ferrovane
