#pragma once

#include "base/text.h"

namespace ferrovane {

/// Hands out the blank-separated words of a script's line, which must outlive it.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}

    /// Empty after the last.
    std::string_view next() { return nextToken(" ", line_, position_); }

private:
    std::string_view line_;
    std::size_t position_ = 0;
};

} // namespace ferrovane
