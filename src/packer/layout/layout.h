#pragma once

#include "base/colour.h"
#include "packer/layout/path.h"
#include "packer/pack_error.h"

#include <array>
#include <optional>

namespace ferrovane::packer {

/// All open track lies level, with its rail tops this far above the baseboard.
inline constexpr float kRailHeight = 0.5f;
inline constexpr float kWaterLevel = -2.5f;
inline constexpr float kBaseboardDepth = 13;
inline constexpr float kVehicleWidth = 3.1f;
/// Trains take no tighter curve.
inline constexpr float kTightestRadius = 10;
/// How far a signal's post stands from the track.
inline constexpr float kSignalOffset = 4.6f;

/// Of a portal, from its mouth to the dead end below the board, in metres, when its layout does not say.
inline constexpr float kPortalLength = 140;

/// One piece of track as the game knows it.
struct Segment {
    enum class Kind { Plain, Bridge, Tunnel, Portal, Branch };

    /// The game's name for it: "rail_main", "vyhwest_pth2".
    std::string name;
    /// The layout's name for it; branches have that of their points.
    std::string owner;
    SourcePlace place;
    Kind kind = Kind::Plain;
    bool wired = false;
    /// It ends at a buffer stop.
    bool buffer = false;
    /// Of a portal, only the part in the open: from the tunnel's mouth outwards.
    Path path;
    /// Of a portal, the rest: from the dead end below the baseboard up to the mouth.
    std::vector<Vec3> hidden;
    /// Of a branch, the names of its two ends among those of its points: "toe", "left".
    std::array<std::string, 2> endNames;

    bool isOpen() const { return kind != Kind::Tunnel; }
    /// The line that trains follow.
    std::vector<Vec3> curve() const;
    float length() const;
    /// Where it goes underground, facing inwards.
    std::vector<Pose> mouths() const;
    /// The points of its curve that are not to be seen.
    const std::vector<Vec3>& underground() const { return kind == Kind::Tunnel ? path.points() : hidden; }
};

struct Points {
    std::string name;
    Pose toe;
    /// A plain crossing of two tracks, which cannot be thrown.
    bool fixed = false;
};

struct Signal {
    std::string name;
    bool arm = false;
    /// It holds trains that would pass from the one segment to the other.
    std::size_t from = 0;
    std::size_t to = 0;
    /// Their joint, facing the way of those trains.
    Pose joint;
    /// 1 when it stands to their left, -1 to their right.
    float side = 1;

    /// The game's name for it.
    std::string key() const { return (arm ? "smf_" : "sem_") + name; }
    /// Where its post stands, facing the way of the trains that it holds.
    Pose foot() const { return joint.moved(0, side * kSignalOffset); }
};

struct Platform {
    std::size_t segment = 0;
    float side = 1;
};

struct Road {
    Path path;
    bool gates = false;
};

struct River {
    Path path;
    float width = 0;
};

struct Hill {
    Vec3 centre;
    float radius = 0;
    float height = 0;
};

struct Field {
    Pose pose;
    Vec2 size;
    Colour32 colour;
};

struct Wood {
    Vec3 centre;
    float radius = 0;
    int trees = 0;
    /// The share of them that are firs.
    float firs = 0;
};

struct Building {
    enum class Kind { House, Barn, Church, Station, Factory };

    Kind kind = Kind::House;
    SourcePlace place;
    /// Its ridge runs along the pose.
    Pose pose;
    std::optional<Colour32> colour;
    /// The particle file of a factory's chimney, if it smokes.
    std::string smoke;

    /// Its width, the height of its walls, its length.
    Vec3 size() const;
    /// Along its ridge and across.
    Vec2 footprint() const { return {size().z, size().x}; }
};

struct Cloud {
    Vec3 centre;
    float size = 0;
};

struct View {
    Vec3 from;
    Vec3 at;

    /// 1 when the camera stands to the left of the pose, -1 to its right.
    float sideOf(Pose pose) const { return dot(pose.left(), from - pose.position) > 0 ? 1 : -1; }
};

struct Landscape {
    Colour32 grass;
    Colour32 leaves;
    /// The height above which hills are white.
    float snowLine = 0;
    std::vector<Hill> hills;
    std::vector<River> rivers;
    std::vector<Road> roads;
    std::vector<Field> fields;
    std::vector<Wood> woods;
    std::vector<Building> buildings;
    std::vector<Cloud> clouds;
};

/// A level as its TOML source describes it; docs/making-a-level.md has the language.
struct Layout {
    /// "level001", from the name of its file.
    std::string name;
    std::string title;
    /// The baseboard's size from west to east and from south to north. Its middle is the origin.
    Vec2 board;
    View view;
    std::vector<Segment> segments;
    std::vector<Points> points;
    std::vector<Signal> signals;
    std::vector<Platform> platforms;
    Landscape landscape;

    /// The scene behind the menus, which nobody plays.
    bool isIntro() const { return name == "intro"; }
    /// Whether it is a branch of points that the player can throw.
    bool isSwitched(const Segment& segment) const;
    /// Whether the point is at least `margin` inside the baseboard's edge.
    bool isOnBoard(Vec3 point, float margin) const
    {
        return std::abs(point.x) <= board.x / 2 - margin && std::abs(point.z) <= board.y / 2 - margin;
    }
};

} // namespace ferrovane::packer
