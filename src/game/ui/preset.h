#pragma once

#include "base/asked_names.h"
#include "game/ui/rect.h"
#include "host/ui.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace ferrovane {

/// A border of four edges and four corners.
struct UiFrame {
    static constexpr std::size_t kPartCount = 8;
    /// How the parts' preset keys and built-in textures end, in the order of `textures`.
    static constexpr std::array<std::string_view, kPartCount> kPartNames{"fr_l",  "fr_r",  "fr_t",  "fr_b",
                                                                         "cr_tl", "cr_tr", "cr_bl", "cr_br"};

    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    std::array<std::string, kPartCount> textures;

    UiFrame() = default;
    /// As wide on every side, with textures named by the prefix and the part.
    UiFrame(float width, std::string_view texturePrefix);

    /// What the frame leaves of the rectangle: all of it when the frame is not drawn.
    UiRect inside(UiRect outer, bool drawn) const;
    /// The same for a line of text, which on a body keeps half the left edge's width clear on each side.
    UiRect textArea(UiRect outer, bool drawn, bool onBody) const;
};

/// A control's text in each of its states.
struct UiTextColours {
    Colour32 plain = kWhite;
    Colour32 focused{255, 181, 19, 255};
    Colour32 pressed{255, 224, 19, 255};
    Colour32 disabled{96, 96, 96, 255};
};

/// What buttons, checkboxes and edit boxes have in common.
struct ControlPreset {
    UiTextColours text;
    Colour32 disableColour;
    std::string font = "Arial";
    std::string focusSound{askedSound("ui/fcs")};
};

inline constexpr Colour32 kSolidGrey{128, 128, 128, 255};
inline constexpr Colour32 kFadedGrey{128, 128, 128, 128};

struct WindowPreset {
    UiFrame frame{8, "ui/base/win_"};
    float titleHeight = 32;
    Vec2 closeButtonSize{16, 16};
    bool bodyTiled = true;
    Colour32 titleColour = kWhite;
    Colour32 disableColour = kFadedGrey;
    std::string titleFont = "Arial";
    std::string titleTexture{askedTexture("ui/base/win_tbar")};
    std::string closeTexture{askedTexture("ui/base/win_close")};
    std::string bodyTexture{askedTexture("ui/base/win_bgr")};
};

struct ButtonPreset {
    ControlPreset control{.disableColour = kFadedGrey};
    UiFrame frame{8, "ui/base/btn_"};
    /// The caption's font size; 0 fills the button's height.
    float titleHeight = 0;
    float titleOffset = 0;
    AlignH justifyH = AlignH::Centre;
    AlignV justifyV = AlignV::Middle;
    Colour32 textShadowColour{0, 0, 0, 255};
    std::string bodyTexture{askedTexture("ui/base/btn_bgr")};
    std::string clickSound{askedSound("ui/btn_click")};
};

struct EditBoxPreset {
    ControlPreset control{.disableColour = kFadedGrey};
    UiFrame frame{8, "ui/base/btn_"};
    std::string bodyTexture{askedTexture("ui/base/btn_bgr")};
    std::string cursorEffect = "ui/eb_cursor";
};

struct ScrollbarPreset {
    /// Also the side of the square arrow buttons.
    float height = 48;
    UiFrame frame{3, "ui/base/scrlb_"};
    bool thumbHasFrame = true;
    UiFrame thumbFrame{3, "ui/base/scrlb_btn_"};
    bool arrowsHaveFrame = true;
    UiFrame arrowFrame{3, "ui/base/scrlb_btn_"};
    Colour32 disableColour = kSolidGrey;
    std::string focusSound{askedSound("ui/fcs")};
};

struct CheckboxPreset {
    ControlPreset control{.disableColour = kSolidGrey};
    std::string texture{askedTexture("ui/base/checkbox")};
};

struct ProgressBarPreset {
    UiFrame frame{8, "ui/base/prob_"};
    std::string bodyTexture{askedTexture("ui/base/prob_body")};
    std::string barTexture{askedTexture("ui/base/prob_bar")};
};

/// A named look for every kind of widget. A new one holds the built-in look.
struct UiPreset {
    WindowPreset window;
    ButtonPreset button;
    EditBoxPreset editbox;
    /// Of labels and images.
    Colour32 staticDisableColour = kSolidGrey;
    ScrollbarPreset scrollbar;
    CheckboxPreset checkbox;
    ProgressBarPreset progressbar;
};

/// Lays the keys of "uipresets/NAME.cfg" over the preset. A missing file changes nothing.
void loadUiPresetFile(std::string_view name, UiPreset& preset);

/// Every preset that was asked for. Each file is read once, and a preset never moves.
class UiPresetStore {
public:
    static UiPresetStore& instance();

    /// The preset "default" under the name's own file. The empty name stands for "default".
    const UiPreset& getUiPreset(std::string_view name);

private:
    UiPresetStore();

    std::map<std::string, UiPreset, std::less<>> presets_;
};

inline const UiPreset& defaultUiPreset()
{
    return UiPresetStore::instance().getUiPreset({});
}

} // namespace ferrovane
