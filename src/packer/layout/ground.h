#pragma once

#include "packer/layout/layout.h"
#include "packer/layout/triangulation.h"

namespace ferrovane::packer {

inline constexpr float kRoadWidth = 5;
/// The banks of a river rise this far to either side of its water.
inline constexpr float kBankWidth = 3;
/// How steeply the ground may rise beside the level ground that works need, and how wide their verges are.
inline constexpr float kCuttingSlope = 0.9f;
inline constexpr float kWorksVerge = 2.5f;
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

/// Of the facet there; 0 where there is none.
float heightOnFacets(std::span<const Facet> facets, Vec3 point);

/// How high the hills of the landscape rise there, wherever that is.
float hillsAt(const Landscape& landscape, Vec3 point);
/// How low its rivers dig the ground there: the water's level in them, and then a rise to either side.
float valleysAt(const Landscape& landscape, Vec3 point);

/// The colour of a facet of the ground, by its height and slope.
Colour32 groundColour(const Landscape& landscape, const Facet& facet);

/// To a rectangle around the pose whose size is measured along it and across; 0 inside.
float distanceToRectangle(Pose middle, Vec2 size, Vec3 point);

/// Whether a thing that reaches `reach` around the point stands off the ballast of open track and off roads.
bool keepsOffWays(const Layout& layout, Vec3 point, float reach);

/// How far the point is from the level ground that open track, roads, fields and buildings need; 0 on it.
float distanceToWorks(const Layout& layout, Vec3 point);

} // namespace ferrovane::packer
