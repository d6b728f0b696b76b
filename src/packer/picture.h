#pragma once

#include "base/colour.h"
#include "packer/pack_error.h"

#include <vector>

namespace ferrovane::packer {

/// Rows from the top down. The colours are not multiplied by their alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour32> pixels;

    Colour32& at(int x, int y) { return pixels[y * width + x]; }
    const Colour32& at(int x, int y) const { return pixels[y * width + x]; }

    /// The part between these edges, which lie within the picture.
    Picture cut(int left, int top, int right, int bottom) const;
};

/// Draws an SVG document at the `width` and `height` of its root. A fault is reported at `origin`.
/// It may `use` parts of the files beside that one.
/// The style sheet, which is CSS, overrides the attributes of the document's elements.
Picture renderSvg(std::string_view svg, const SourcePlace& origin, std::string_view styleSheet = {});

/// The bytes of a PNG file.
std::string encodePng(const Picture& picture);

} // namespace ferrovane::packer
