#pragma once

#include <string_view>

namespace ferrovane {

/// A label that shows a level's title on one line, as tall as its font.
struct TitleLabel {
    std::string_view where;
    float width = 0;
    float height = 0;
};

// The level select shows the chosen level's title under its picture, and the loading screen over its
// progress bar, both in this font. A longer title would run over the arrows beside the one, and break onto a
// second line behind the bar in the other, so the packer refuses one.
inline constexpr std::string_view kTitleFont = "Arial Black";
inline constexpr TitleLabel kLevelSelectTitle{"the level select", 400, 30};
inline constexpr TitleLabel kLoadingTitle{"the loading screen", 400, 35};
inline constexpr TitleLabel kTitleLabels[] = {kLevelSelectTitle, kLoadingTitle};

} // namespace ferrovane
