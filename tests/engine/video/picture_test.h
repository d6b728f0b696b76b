/*
 * Gives picture tests an engine that renders off screen into an image, whose pixels they then read
 * or count. draw() must come first, since pixel() and countPixels() look at the last captured
 * picture.
 */
#pragma once

#include "engine/scene/mesh.h"
#include "engine/video/offscreen_device.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace ferrovane {

// GoogleTest finds this by its name when a check fails. The unary plus makes a channel print as a
// number, not as a character.
inline void PrintTo(Colour32 colour, std::ostream* out)
{
    *out << '(' << +colour.red << ", " << +colour.green << ", " << +colour.blue << ')';
}

inline constexpr Colour32 kBlack{0, 0, 0, 255};
inline constexpr Colour32 kRed{255, 0, 0, 255};
inline constexpr Colour32 kGreen{0, 255, 0, 255};
inline constexpr Colour32 kBlue{0, 0, 255, 255};

// Allows 3 steps per channel for rounding; alpha is not compared.
MATCHER_P3(IsAbout, red, green, blue, "")
{
    return std::abs(arg.red - red) <= 3 && std::abs(arg.green - green) <= 3 && std::abs(arg.blue - blue) <= 3;
}

/// A picture of 400 x 300, so a pixel is 4 UI units. It is black where nothing is drawn.
class PictureTest : public testing::Test, public test::TestHost {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    PictureTest()
    {
        engine.execute("wnd_resize 400 300 32 false");
        engine.execute("set sv_fog_color 0 0 0");
        engine.execute("set v_use_fog 0");
    }

    // Captures without running a frame, so engine time stands still.
    void draw() { picture = device.capture(); }
    Colour32 pixel(int x, int y) const { return picture.pixels.at(y * picture.width + x); }

    template <typename Test>
    long countPixels(Test test) const
    {
        return std::ranges::count_if(picture.pixels, test);
    }

    engine::OffscreenDevice device{engine};
    engine::Image picture;
};

} // namespace ferrovane
