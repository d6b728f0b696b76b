/*
 * Turns mouse buttons into actions on trains, switches, semaphores and the camera, and picks the
 * cursor that fits what lies under the mouse. Buttons act on release: onEvent() passes them to
 * click(), which tries the train table, then the map, then the scene, and stops at the first that
 * applies. updateCursor() runs apart from the events and does its own picking.
 */
#include "game/screens/game_input.h"

#include "base/asked_names.h"
#include "game/app/cursor.h"
#include "game/app/observer_camera.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/track/switch.h"
#include "game/railway/trains/train.h"
#include "game/screens/hud.h"
#include "game/screens/picking.h"

namespace ferrovane {
namespace {

constexpr double kDoubleClickSeconds = 0.25;
/// A longer press of the middle button was a drag.
constexpr double kLongestMiddleClick = 0.3;
constexpr float kCursorSeconds = 0.15f;
constexpr float kToolCursorPixels = 64;

void showToolCursor(std::string_view picture, CursorAnchor anchor = CursorAnchor::TopLeft)
{
    hostEngine().pointer().setCursor(picture, kToolCursorPixels, kToolCursorPixels, anchor, false);
}

/// Empty when there is nothing to click.
std::string_view cursorNameOf(const Picked& picked)
{
    // A train outranks a switch, and a switch a semaphore, when several are picked.
    if (picked.train)
        return picked.train->isLocked() ? askedTexture("ui/cursors/train_locked")
                                        : askedTexture("ui/cursors/train");
    if (picked.points)
        return picked.points->isOccupied() ? askedTexture("ui/cursors/junction_oc")
                                           : askedTexture("ui/cursors/junction");
    if (!picked.semaphore)
        return {};
    // Asked before isOpen(), so a semaphore that was passed shows the locked cursor whether it is
    // open or not.
    if (picked.semaphore->wasPassed())
        return askedTexture("ui/cursors/semaphore_locked");
    return picked.semaphore->isOpen() ? askedTexture("ui/cursors/semaphore_green")
                                      : askedTexture("ui/cursors/semaphore_red");
}

} // namespace

void GameInput::onEvent(const HostEvent& event)
{
    const Key key = event.key();
    // Only the middle button's press is timed; clickCell() uses it to tell a click from a drag.
    if (event.type == HostEventType::KeyDown && key == Key::MouseMiddle)
        middleDownTime_ = host().timer().now();
    else if (event.type == HostEventType::KeyUp && key >= Key::MouseLeft && key <= Key::MouseMiddle)
        click(key);
}

// The table lies in front of the map, and the map hides the whole scene.
void GameInput::click(Key button)
{
    // An empty slot still uses up the click, so nothing behind the table reacts to it.
    if (const TrainTable::Hit hit = hud_.table().hitTestTrainTable(mousePosition()); hit.onSlot) {
        if (hit.train)
            clickCell(button, *hit.train);
    } else if (hud_.map().isShown()) {
        // While the map is shown any of the three buttons flies the camera.
        camera_.flyTo(hud_.map().worldPointAt(mousePosition()));
    } else if (button == Key::MouseLeft) {
        clickScene();
    } else if (button == Key::MouseRight) {
        if (Train* train = pickUnderMouse().train)
            RailNetwork::instance().selectTrain(train, true);
    }
}

void GameInput::clickCell(Key button, Train& train)
{
    RailNetwork& network = RailNetwork::instance();
    if (button == Key::MouseLeft) {
        camera_.flyTo(train.headPosition());
    } else if (button == Key::MouseRight) {
        // Left flies to the train's head, right selects the train, and a middle click of 0.3 s or
        // less follows it.
        network.selectTrain(&train, true);
    } else if (host().timer().now() - middleDownTime_ <= kLongestMiddleClick) {
        network.followTrain(&train);
    }
}

void GameInput::clickScene()
{
    RailNetwork& network = RailNetwork::instance();
    const Picked picked = pickUnderMouse();
    if (picked.train)
        network.onTrainClicked(*picked.train);
    if (picked.points)
        network.onSwitchClicked(*picked.points);
    if (picked.semaphore)
        network.onSemaphoreClicked(*picked.semaphore);
    // A click that hit something leaves the time below alone, so it does not count as half of a
    // double click.
    if (picked.train || picked.points || picked.semaphore)
        return;

    // A double click on scenery flies there.
    const double now = host().timer().now();
    // Clicks at 10.0 s and 10.2 s fly there, while 10.0 s and 10.3 s do not. Without a picked
    // point there is nowhere to fly, but the time is still kept.
    if (now - lastUnhandledClickTime_ < kDoubleClickSeconds && picked.point)
        camera_.flyTo(*picked.point);
    lastUnhandledClickTime_ = now;
}

void GameInput::updateCursor(float dt)
{
    cursorTimer_ += dt;
    // Picking is not repeated on every call. With steps of 0.04 s the sum passes 0.15 on the
    // fourth, and the timer starts again from zero.
    if (cursorTimer_ <= kCursorSeconds)
        return;
    cursorTimer_ = 0;

    const Picked picked = pickUnderMouse();
    // A camera movement comes first, so its cursor stays while objects pass under the mouse. The
    // object cursors give way to the arrow while the map is shown, since clicks do not reach the
    // scene then.
    if (picked.hasView && camera_.isPanning())
        showToolCursor(askedTexture("ui/cursors/move"), CursorAnchor::Centre);
    else if (picked.hasView && camera_.isRotating())
        showToolCursor(askedTexture("ui/cursors/rot"), CursorAnchor::Centre);
    else if (const std::string_view name = cursorNameOf(picked); !name.empty() && !hud_.map().isShown())
        showToolCursor(name);
    else
        showCursor(kArrowCursor);
}

} // namespace ferrovane
