#pragma once

#include "host/console.h"

namespace ferrovane {

// A console variable's value, or the fallback when it is missing or of another type.

constexpr int intOr(const CvarRecord* variable, int fallback)
{
    return variable && variable->type == CvarType::Int ? variable->intValue : fallback;
}

constexpr float floatOr(const CvarRecord* variable, float fallback)
{
    return variable && variable->type == CvarType::Float ? variable->floatValue : fallback;
}

constexpr Colour32 colourOr(const CvarRecord* variable, Colour32 fallback)
{
    return variable && variable->type == CvarType::Colour ? variable->colour() : fallback;
}

/// For a switch, which the console may have made as either kind of number.
constexpr bool isOn(const CvarRecord* variable)
{
    return intOr(variable, 0) != 0 || floatOr(variable, 0) != 0;
}

} // namespace ferrovane
