#pragma once

#include "base/colour.h"

#include <string_view>
#include <vector>

namespace ferrovane {

class GameApp;
class UiElement;
class UiImage;

/// The part of the world that a level's map shows.
struct MapArea {
    /// Along X and Z.
    Vec2 size;
    Vec2 centre;
};

/// The level from above, with the world's Z growing upwards, and with the camera marked on it.
class OverviewMap {
public:
    /// Hidden, and with the level's picture.
    OverviewMap(GameApp& app, std::string_view levelPackage, MapArea area);
    ~OverviewMap();
    OverviewMap(const OverviewMap&) = delete;
    OverviewMap& operator=(const OverviewMap&) = delete;

    UiElement& window() const;
    bool isShown() const;
    void setShown(bool shown);

    /// Marks the exits and the stations of the running level.
    void markExitsAndTargets();
    /// Moves the camera's marker to where the player's ears are.
    void updateMapCamera();
    /// Centres a marker of the map's window on a point of the world, and turns it that way.
    void placeMarker(UiImage& marker, Vec3 point, Vec3 heading) const;
    /// The point of the ground under a point of the UI.
    Vec4 worldPointAt(Vec2 pointer) const;

private:
    struct Widgets;

    Vec2 toMap(Vec3 point) const;
    void addMarker(std::string_view texture, Vec3 point, Vec2 tip, Colour32 colour);

    const Widgets& widgets_;
    Vec2 centre_;
    /// UI units to the centimetre.
    Vec2 scale_;
    std::vector<UiImage*> markers_;
};

} // namespace ferrovane
