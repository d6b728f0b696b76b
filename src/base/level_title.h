#pragma once

#include <string_view>

namespace ferrovane {

// The level select shows the chosen level's title on one line of a label this large, in this font, as tall as
// the label. A longer title would run over the arrows beside it, so the packer refuses one.
inline constexpr std::string_view kTitleFont = "Arial Black";
inline constexpr float kTitleLabelWidth = 400;
inline constexpr float kTitleLabelHeight = 30;

} // namespace ferrovane
