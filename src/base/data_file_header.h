#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ferrovane {

/// A signed data file begins with this signature, the CRC-32 of its base name and the CRC-32 of all
/// that follows the header, each as eight hexadecimal digits.
inline constexpr std::string_view kDataFileSignature = "#QX4PKG:";
inline constexpr std::size_t kDataFileHeaderSize = 24;

/// The text as a signed file of that name: the header, a line feed and the text.
std::string signDataFile(std::string_view path, std::string_view text);

} // namespace ferrovane
