/*
 * Scatters trees at random inside each wood's circle and adds them to the scene as two meshes per
 * wood. addWoods rolls a spot, hasRoom accepts or refuses it against the layout, the ground and
 * the trees planted so far, and buildTree draws the accepted tree under the mesh's current
 * transform. The list of planted spots is shared by all woods, so trees of overlapping woods keep
 * their distance too.
 */
#include "packer/layout/dice.h"
#include "packer/layout/ground.h"
#include "packer/layout/scene_parts.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

/// A ring of the outline that a tree is turned from.
struct Ring {
    float radius;
    float height;
};

/// Few sides and no lids: a level has hundreds of trees.
void turn(MeshBuilder& mesh, std::initializer_list<Ring> rings, int sides, Colour32 colour)
{
    // Side number sides comes round to side 0 and closes the outline. Rings must be listed from
    // the bottom up: going up before going round makes the faces look outwards. A ring of radius 0
    // is a point, where half of each quad has no area and is dropped by the builder.
    const auto corner = [sides](const Ring& ring, int side) {
        const float angle = 2 * kPi * static_cast<float>(side) / static_cast<float>(sides);
        return Vec3{ring.radius * std::cos(angle), ring.height, ring.radius * std::sin(angle)};
    };
    for (const Ring* low = rings.begin(); low + 1 != rings.end(); ++low)
        for (int side = 0; side < sides; ++side)
            mesh.quad(corner(low[0], side), corner(low[1], side), corner(low[1], side + 1),
                      corner(low[0], side + 1), colour);
}

/// Trees keep off the railway, and do not stand between it and the opening view.
bool hasRoom(const Level& level, const std::vector<Vec3>& planted, Vec3 spot)
{
    // The test point lies 6 beyond the tree as seen from the view. Open track 10 behind the tree
    // is 4 from that point and rules the spot out; track 10 in front of it is 16 away and does
    // not.
    constexpr float kSpacing = 3.6f;
    constexpr float kHiddenBehindTree = 6;
    const Layout& layout = level.layout;
    const Vec3 behind = spot + normalizeVec3(atHeight(spot - layout.view.from, 0)) * kHiddenBehindTree;
    const auto isInTheWay = [&](const Segment& segment) {
        return (segment.isOpen() && segment.path.distanceTo(behind) < 8) ||
               std::ranges::any_of(segment.mouths(),
                                   [spot](Pose mouth) { return planDistance(mouth.position, spot) < 13; });
    };
    return layout.isOnBoard(spot, 3) &&
           std::ranges::none_of(planted,
                                [spot](Vec3 other) { return planDistance(other, spot) < kSpacing; }) &&
           distanceToWorks(layout, spot) > 1 && std::ranges::none_of(layout.segments, isInTheWay) &&
           level.ground.heightAt(spot) > -0.2f;
}

} // namespace

void buildTree(MeshBuilder& mesh, bool fir, Colour32 leaves)
{
    // The trunk starts 1 below the origin, so its foot stays buried on sloping ground.
    turn(mesh, {{0.55f, -1}, {0, 5}}, 3, rgb(0x6b4f38));
    if (fir) {
        turn(mesh, {{2.6f, 1.2f}, {0, 6.5f}}, 6, leaves);
        turn(mesh, {{1.9f, 4}, {0, 9}}, 6, shade(leaves, 1.1f));
    } else {
        turn(mesh, {{0, 1.4f}, {2.9f, 3.2f}, {2.3f, 5.8f}, {0, 7}}, 5, leaves);
    }
}

void addWoods(LevelScene& scene, const Level& level)
{
    // A wood of 10 trees gets 60 tries, so a crowded one ends up with fewer trees instead of
    // looping for ever.
    constexpr int kTriesPerTree = 6;
    constexpr Colour32 kFir = rgb(0x3d7350);
    Dice dice;
    std::vector<Vec3> planted;
    for (const Wood& wood : level.layout.landscape.woods) {
        // Every other tree is small scenery, so on the lower settings a far wood thins out but stays.
        MeshBuilder lasting;
        MeshBuilder extra;
        for (int tries = wood.trees * kTriesPerTree, left = wood.trees; tries > 0 && left > 0; --tries) {
            const Pose outwards = Pose{wood.centre}.turned(dice.between(0, 360));
            // The square root spreads the trees evenly. A roll of 0.25 gives half the radius, so a
            // quarter of the trees fall in the inner half, which has a quarter of the area.
            const Vec3 spot = outwards.moved(wood.radius * std::sqrt(dice.between(0, 1))).position;
            if (!hasRoom(level, planted, spot))
                continue;
            // Counted down before the choice of mesh, so the last tree has 0 left and is a lasting
            // one: of 5 trees, 3 last and 2 are extra.
            --left;
            planted.push_back(spot);
            MeshBuilder& mesh = left % 2 == 0 ? lasting : extra;
            mesh.setTransform(makeScale(dice.between(0.75f, 1.2f)) *
                              frameAlong(outwards.forward, atHeight(spot, level.ground.heightAt(spot))));
            const bool fir = dice.between(0, 1) < wood.firs;
            buildTree(mesh, fir,
                      shade(fir ? kFir : level.layout.landscape.leaves, dice.between(0.85f, 1.15f)));
        }
        scene.addMesh(Package::kRoot, "ms:wood", lasting, kSlender);
        scene.addMesh(Package::kRoot, "ms:wood", extra, {.picked = false, .collides = false, .detail = true});
    }
}

} // namespace ferrovane::packer
