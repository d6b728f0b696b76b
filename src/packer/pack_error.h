#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ferrovane::packer {

/// Where something was written. Lines count from 1; 0 means the file as a whole.
struct SourcePlace {
    std::filesystem::path file;
    int line = 0;

    /// "FILE:LINE", or "FILE".
    std::string text() const { return line > 0 ? file.string() + ':' + std::to_string(line) : file.string(); }
};

/// Why packing stopped. `what` is "FILE:LINE: REASON", the form that editors jump to.
class PackError : public std::runtime_error {
public:
    PackError(const SourcePlace& place, std::string_view reason)
        : std::runtime_error(place.text() + ": " + std::string(reason))
    {
    }
};

} // namespace ferrovane::packer
