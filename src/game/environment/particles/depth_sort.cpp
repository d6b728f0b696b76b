#include "game/environment/particles/depth_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

namespace ferrovane {
namespace {

struct DepthKey {
    int index = 0;
    /// The lower, the farther.
    std::uint32_t rank = 0;
};

struct {
    std::vector<DepthKey> keys;
    std::vector<DepthKey> spare;
    std::vector<int> order;
} scratch;

/// A float's bits count up with its magnitude, so flipping those of the positive ones reverses the whole
/// order. Unlike a comparison of floats, this also gives a NaN its place.
std::uint32_t rankOf(float depth)
{
    constexpr std::uint32_t kMagnitude = 0x7FFFFFFF;
    const auto bits = std::bit_cast<std::uint32_t>(depth);
    return bits > kMagnitude ? bits : bits ^ kMagnitude;
}

constexpr int kRankBytes = 4;
using Slots = std::array<std::uint32_t, 256>;

std::uint8_t byteOf(DepthKey key, int byte)
{
    return static_cast<std::uint8_t>(key.rank >> (8 * byte));
}

/// One pass of a radix sort, stable. The keys go in two halves, each with counters of its own: a counter
/// that two keys in a row share would otherwise hold up the second until the first has been stored.
void sortByByte(std::span<const DepthKey> from, std::span<DepthKey> to, int byte)
{
    const std::size_t half = from.size() / 2;
    const std::span<const DepthKey> front = from.first(half);
    const std::span<const DepthKey> back = from.subspan(half); // one longer when the count is odd
    Slots frontSlots{};
    Slots backSlots{};
    for (std::size_t i = 0; i < half; ++i) {
        ++frontSlots[byteOf(front[i], byte)];
        ++backSlots[byteOf(back[i], byte)];
    }
    if (back.size() > half)
        ++backSlots[byteOf(back.back(), byte)];

    // Within one value of the byte, the front half's keys come first.
    std::uint32_t start = 0;
    for (std::size_t value = 0; value < frontSlots.size(); ++value) {
        start += std::exchange(frontSlots[value], start);
        start += std::exchange(backSlots[value], start);
    }

    for (std::size_t i = 0; i < half; ++i) {
        to[frontSlots[byteOf(front[i], byte)]++] = front[i];
        to[backSlots[byteOf(back[i], byte)]++] = back[i];
    }
    if (back.size() > half)
        to[backSlots[byteOf(back.back(), byte)]++] = back.back();
}

/// A radix sort, the lowest byte first. Depths are as good as random, and a sort that compares them spends
/// most of its time on mispredicted branches. A byte that all keys share (most often that of the sign and
/// the exponent) needs no pass.
void sortByRank(std::vector<DepthKey>& keys, std::vector<DepthKey>& spare)
{
    std::uint32_t anyBits = 0;
    std::uint32_t allBits = ~0u;
    for (const DepthKey key : keys) {
        anyBits |= key.rank;
        allBits &= key.rank;
    }
    for (int byte = 0; byte < kRankBytes; ++byte) {
        if (byteOf({.rank = anyBits ^ allBits}, byte) == 0)
            continue;
        sortByByte(keys, spare, byte);
        keys.swap(spare);
    }
}

} // namespace

std::span<const int> sortBackToFront(std::span<const int> indices, std::span<const Vec3> positions,
                                     const Matrix4& camera)
{
    auto& [keys, spare, order] = scratch;
    keys.resize(indices.size());
    spare.resize(indices.size());
    order.resize(indices.size());

    std::ranges::transform(indices, keys.begin(), [&](int i) {
        return DepthKey{i, rankOf(dot(positions[i] - camera.translation(), camera.zAxis()))};
    });
    sortByRank(keys, spare);
    std::ranges::transform(keys, order.begin(), &DepthKey::index);
    return order;
}

} // namespace ferrovane
