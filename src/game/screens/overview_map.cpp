/*
 * Draws the level's map picture with markers for exits, targets and the camera, and converts
 * between world and map positions. The constructor fixes the centre and scale that both
 * conversions use. The window, picture and camera marker belong to widgets held by the
 * application, while exit and target markers belong to this object and go with it.
 */
#include "game/screens/overview_map.h"

#include "base/asked_names.h"
#include "game/app/game_app.h"
#include "game/core/sound_listener.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/target.h"
#include "game/ui/image.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr UiRect kMapRect{0, 0, 1536, 994};
constexpr Vec2 kOrigin{kMapRect.width / 2, kMapRect.height / 2};
constexpr float kMarkerSize = 40;
// The point of each marker's picture that lies on its place.
constexpr Vec2 kExitTip{20, 20};
// An exit's marker is centred on its place. A target's place lies 10 below the marker's top edge.
constexpr Vec2 kTargetTip{20, 10};

/// On the map of a level that gives no size, everything lies in the middle.
float scaleOf(float onMap, float inWorld)
{
    return inWorld != 0 ? onMap / inWorld : 0;
}

} // namespace

struct OverviewMap::Widgets {
    UiElement& window = createWindow(u"", kMapRect, nullptr);
    UiImage& picture = createImage(u"", kMapRect, &window, "ui/level maps/level001");
    UiImage& camera = createImage(u"", {0, 0, 64, 64}, &window, askedTexture("ui/map_camera"));
};

OverviewMap::OverviewMap(GameApp& app, std::string_view levelPackage, MapArea area)
    : widgets_(app.widgets().get<Widgets>()),
      centre_(area.centre), scale_{scaleOf(kMapRect.width, area.size.x),
                                   scaleOf(kMapRect.height, area.size.y)}
{
    // The package's name without its ".pkg".
    const std::size_t nameLength = levelPackage.size() - std::min<std::size_t>(levelPackage.size(), 4);
    widgets_.picture.setImageTexture("ui/level maps/" + std::string(levelPackage.substr(0, nameLength)));
    setShown(false);
}

OverviewMap::~OverviewMap()
{
    // The markers hang in the shared window, so they have to be removed here or they would still
    // be there on the next map.
    for (UiImage* marker : markers_)
        marker->destroyElement();
}

UiElement& OverviewMap::window() const
{
    return widgets_.window;
}

bool OverviewMap::isShown() const
{
    return window().isVisible();
}

void OverviewMap::setShown(bool shown)
{
    window().setVisible(shown);
}

void OverviewMap::markExitsAndTargets()
{
    const LevelRules& rules = LevelRules::instance();
    for (const IoRecord& exit : rules.ioDefinitions.exits())
        addMarker(askedTexture("ui/map_output_icon"), exit.segment->firstForeignJunction()->point().xyz(),
                  kExitTip, exit.colour);
    for (const Target* target : rules.targets.list())
        addMarker(askedTexture("ui/map_target_icon"), target->position().xyz(), kTargetTip, target->colour());
}

void OverviewMap::addMarker(std::string_view texture, Vec3 point, Vec2 tip, Colour32 colour)
{
    const Vec2 at = toMap(point);
    UiImage& marker =
        createImage(u"", {at.x - tip.x, at.y - tip.y, kMarkerSize, kMarkerSize}, &window(), texture);
    marker.setEffect("icon2");
    marker.setColour(colour);
    markers_.push_back(&marker);
}

void OverviewMap::updateMapCamera()
{
    placeMarker(widgets_.camera, listenerMatrix().translation(), listenerMatrix().zAxis());
}

void OverviewMap::placeMarker(UiImage& marker, Vec3 point, Vec3 heading) const
{
    const Vec2 at = toMap(point);
    const Vec2 size = marker.getSize();
    // moveTo takes the top left corner, so half the size is taken off to put the marker's middle
    // on the point.
    marker.moveTo({at.x - size.x / 2, at.y - size.y / 2});
    // The angle is measured in the ground plane from the X axis towards Z. The heading's height
    // plays no part.
    marker.rotateImageUv(std::atan2(heading.z, heading.x));
}

Vec2 OverviewMap::toMap(Vec3 point) const
{
    // World Z runs up the map while Y on the screen runs down, hence the minus; centre_.y holds a
    // world Z. With the centre at 0 and a level 3072 wide, the scale is 0.5 and a point at x = 100
    // lands at 768 + 50 = 818.
    return {kOrigin.x + (point.x - centre_.x) * scale_.x, kOrigin.y - (point.z - centre_.y) * scale_.y};
}

Vec4 OverviewMap::worldPointAt(Vec2 pointer) const
{
    // The pointer is first made relative to the map window, then the steps of toMap are undone.
    // The map holds no height, so the point lies at height 0.
    const Vec2 at = window().toLocalPosition(pointer);
    return {centre_.x + (at.x - kOrigin.x) / scale_.x, 0, centre_.y - (at.y - kOrigin.y) / scale_.y, 1};
}

} // namespace ferrovane
