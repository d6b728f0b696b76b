/*
 * Keeps the pointer's place, its cursor and the element that has captured it. Moves by the player
 * and by the program both go through follow, so the stored position stays within the UI's bounds.
 */
#include "engine/services/pointer.h"

#include "engine/scene/scene.h"
#include "engine/services/display.h"

namespace ferrovane::engine {

void Pointer::setCursor(std::string_view picture, float width, float height, CursorAnchor anchor,
                        bool /*first*/)
{
    cursor_.picture = picture;
    cursor_.size = {width, height};
    cursor_.anchor = anchor;

    unsigned unused = 0;
    display_.textureSize(picture, unused, unused); // so that a missing one is logged without a window too
}

void Pointer::setMousePosition(Vec3 position)
{
    follow({position.x, position.y});
    // Warps to the clamped position, so that the device and the stored value agree.
    if (VideoDevice* device = display_.device())
        device->warpPointer(position_);
}

void Pointer::follow(Vec2 position)
{
    position_ = {clampFloat(position.x, 0, kUiSize.x), clampFloat(position.y, 0, kUiSize.y)};
}

Vec3 Pointer::transformPoint(Vec3 point) const
{
    // Moves the origin to the middle and turns y over: (0, 0) becomes (-800, 600).
    return {point.x - kUiSize.x / 2, kUiSize.y / 2 - point.y, point.z};
}

void Pointer::capture(UiObject& element)
{
    // A handle, not a pointer, so an element destroyed while capturing resolves to null.
    captor_ = scene_.registry().lookupHandle(&element);
}

void Pointer::releaseCapture(UiObject& element)
{
    // An element that no longer holds the capture cannot end another's.
    if (capturingElement() == &element)
        captor_ = kNullHandle;
}

UiObject* Pointer::capturingElement() const
{
    // The cast holds because capture takes nothing but a UiObject.
    return static_cast<UiObject*>(scene_.registry().resolve(captor_.key(), nullptr));
}

SceneNode& Pointer::uiRoot() const
{
    return scene_.uiRoot();
}

SceneNode& Pointer::overlayRoot() const
{
    return scene_.overlayRoot();
}

} // namespace ferrovane::engine
