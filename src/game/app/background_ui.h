#pragma once

#include "base/vector.h"

#include <string_view>

namespace ferrovane {

class UiElement;
class UiImage;
class UiLabel;

inline constexpr std::string_view kPlainFont = "Arial";
inline constexpr std::string_view kBoldFont = "Arial Black";

/// What all screens share: the window that the menus hang in, and the few things on it that they change.
struct BackgroundUi {
    /// Where the window is while a level is played; behind the menus it is at the origin.
    static constexpr Vec2 kOutOfView{0, -600};

    UiElement& window;
    UiImage& loadingPicture;
    UiLabel& titleLabel;
    UiLabel& versionLabel;

    /// Out of view, with the loading picture hidden.
    static BackgroundUi build();
};

} // namespace ferrovane
