#pragma once

#include "base/bounding_box.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ferrovane::engine {

struct Triangle {
    Vec3 a;
    Vec3 b;
    Vec3 c;
    /// Its place in the index list.
    int number = 0;
};

/// A bounding-volume tree over the triangles of one buffer.
class TriangleTree {
public:
    /// Leaves out a triangle with an index out of range or a corner that is not finite.
    TriangleTree(std::span<const Vec4> positions, std::span<const std::uint16_t> indices);

    /// Calls `visit` with every triangle in a branch whose boxes all pass `enters`.
    template <typename Enters, typename Visit>
    void search(Enters&& enters, Visit&& visit) const
    {
        for (std::size_t i = 0; i < branches_.size();) {
            const Branch& branch = branches_[i];
            if (!enters(branch.box)) {
                i = branch.next;
                continue;
            }
            for (const Triangle& triangle : std::span(triangles_).subspan(branch.first, branch.count))
                visit(triangle);
            ++i;
        }
    }

private:
    /// Stored depth first: a branch is followed by its two halves, and `next` is where to go on past them.
    struct Branch {
        BoundingBox box;
        std::uint32_t next = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0; ///< 0 unless a leaf
    };

    void split(std::uint32_t first, std::uint32_t count);

    std::vector<Triangle> triangles_;
    std::vector<Branch> branches_;
};

} // namespace ferrovane::engine
