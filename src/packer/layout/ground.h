#pragma once

#include "packer/layout/layout.h"
#include "packer/layout/triangulation.h"

namespace ferrovane::packer {

inline constexpr float kRoadWidth = 5;
/// How far the ballast of track reaches to either side of its line.
inline constexpr float kBallastHalfWidth = 2.3f;

/// The wall round a tunnel's mouth. It holds back the hill, whose edge is hidden inside it.
struct PortalWall {
    float depth = 3;
    float height = 9;
    float halfTop = 4.2f;
    /// How steeply its wings fall.
    float slope = 1.8f;
};
inline constexpr PortalWall kPortalWall;

/// The surface of the baseboard. Hills are cut back from track, roads, fields and buildings, rivers are dug
/// out, and earth is heaped over whatever track is hidden.
class Ground {
public:
    explicit Ground(const Layout& layout);

    const std::vector<Facet>& facets() const { return facets_; }
    /// Of the facet there; 0 beside the board.
    float heightAt(Vec3 point) const;

private:
    std::vector<Facet> facets_;
};

/// To a rectangle around the pose whose size is measured along it and across; 0 inside.
float distanceToRectangle(Pose middle, Vec2 size, Vec3 point);

/// Whether a thing that reaches `reach` around the point stands off the ballast of open track and off roads.
bool keepsOffWays(const Layout& layout, Vec3 point, float reach);

/// How far the point is from the level ground that open track, roads, fields and buildings need; 0 on it.
float distanceToWorks(const Layout& layout, Vec3 point);

} // namespace ferrovane::packer
