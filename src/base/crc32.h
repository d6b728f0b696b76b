#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ferrovane {

/// CRC-32/POSIX: polynomial 0x04C11DB7, most significant bit first, from 0, the result complemented.
/// To go on over further bytes, hand the last answer in as `soFar`.
std::uint32_t crc32Buffer(std::span<const std::byte> bytes, std::uint32_t soFar = 0xFFFFFFFF);

std::uint32_t crc32String(std::string_view text);

} // namespace ferrovane
