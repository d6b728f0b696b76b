/*
 * Computes the checksum a byte at a time through a table built at compile time.
 */
#include "base/crc32.h"

#include <array>

namespace ferrovane {
namespace {

constexpr std::uint32_t kPolynomial = 0x04C11DB7;

constexpr std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t crc = byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc << 1) ^ (crc >> 31 ? kPolynomial : 0);
        // What eight shifts do to a register that holds just this byte at its top.
        table[byte] = crc;
    }
    return table;
}();

} // namespace

std::uint32_t crc32Buffer(std::span<const std::byte> bytes, std::uint32_t soFar)
{
    // Undoes the final complement, so an earlier answer resumes where it stopped; the default
    // becomes 0.
    std::uint32_t crc = ~soFar;
    for (const std::byte byte : bytes)
        crc = kTable[(crc >> 24) ^ std::to_integer<std::uint32_t>(byte)] ^ (crc << 8);
    return ~crc;
}

std::uint32_t crc32String(std::string_view text)
{
    return crc32Buffer(std::as_bytes(std::span(text)));
}

} // namespace ferrovane
