/*
 * Builds the window that the menus hang in, together with its pictures and labels, and returns
 * references to the four elements that change later.
 */
#include "game/app/background_ui.h"

#include "base/asked_names.h"
#include "game/ui/image.h"
#include "game/ui/label.h"

namespace ferrovane {

// Each picture and label lies in front of those made before it.
BackgroundUi BackgroundUi::build()
{
    UiElement& window = createWindow(u"Background", {kOutOfView.x, kOutOfView.y, 1600, 1200}, nullptr);
    const auto addPicture = [&window](UiRect rect, std::string_view texture) -> UiImage& {
        return createImage(u"Bkg", rect, &window, texture);
    };

    addPicture({0, -10, 1600, 512}, askedTexture("ui/background"));
    // It is made before the title, the dividers and the logo, so they stay in front of it when it
    // is shown.
    UiImage& loadingPicture = addPicture({0, 0, 1600, 1200}, askedTexture("ui/loading_bgr1"));
    loadingPicture.setVisible(false);
    UiLabel& title = createLabel(u"MENU NAME", {334, 18, 400, 35}, kBoldFont, 0, &window);
    // The y sets how far down each 512 high picture reaches: from -226 it ends at 286, from 0 at
    // 512.
    for (const Vec2 divider : {Vec2{-8, -168}, Vec2{284, -226}, Vec2{712, 0}, Vec2{1542, -168}})
        addPicture({divider.x, divider.y, 64, 512}, askedTexture("ui/divline"));
    addPicture({40, 12, 256, 64}, askedTexture("ui/logo"));
    UiLabel& version = createLabel(u"v1.0d", {20, 1150, 400, 30}, kPlainFont, 0, nullptr);
    return {window, loadingPicture, title, version};
}

} // namespace ferrovane
