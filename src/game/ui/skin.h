#pragma once

#include "game/ui/preset.h"
#include "game/ui/quad.h"

#include <vector>

namespace ferrovane {

// A widget shows its state by what it appends to the names of its textures.
inline constexpr std::string_view kPlainSuffix;
inline constexpr std::string_view kFocusedSuffix = "_fcs";
inline constexpr std::string_view kPressedSuffix = "_dwn";
inline constexpr std::string_view kTickedSuffix = "_ch";

/// The quads of a widget that change their look together.
class UiSkin {
public:
    /// The frame's eight parts come before these.
    enum class Part { Body = UiFrame::kPartCount, Bar, Box };
    enum class Fill { Tiled, Stretched };

    /// Each part is drawn afresh, white and with its plain texture.
    void drawFrame(SceneNode& parent, UiRect rect, const UiFrame& frame);
    UiQuad& drawPart(Part part, SceneNode& parent, UiRect rect, std::string_view texture,
                     Fill fill = Fill::Tiled, float z = 0);
    void hidePart(Part part);

    /// Gives every part the same texture, which shows with the next suffix.
    void rename(std::string_view texture);
    void setPartsSuffix(std::string_view suffix);
    /// White, or the disabled colour.
    void showEnabled(bool on, Colour32 disableColour);

private:
    struct Piece {
        Part part;
        std::string texture;
        UiQuad quad;
    };

    Piece* find(Part part);

    std::vector<Piece> pieces_;
};

} // namespace ferrovane
