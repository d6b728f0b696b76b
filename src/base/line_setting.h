#pragma once

#include <string_view>

namespace ferrovane {

/// Takes one character, of one unit or two, off the front.
inline char32_t takeCharacter(std::u16string_view& text)
{
    const auto isSurrogate = [](char16_t unit, char16_t first) { return (unit & 0xFC00) == first; };
    const bool isPair = text.size() > 1 && isSurrogate(text[0], 0xD800) && isSurrogate(text[1], 0xDC00);
    const char32_t character = isPair ? 0x10000 + ((text[0] & 0x3FF) << 10 | (text[1] & 0x3FF)) : text[0];
    text.remove_prefix(isPair ? 2 : 1);
    return character;
}

/// Sets the text on one line, with each blank wider by `stretch`, hands `place` each glyph that is no blank
/// with its pen's distance from the line's start, and answers the line's width. The font measures glyphs in
/// line heights (`glyphOf`, `advance`, `kerning`), so that the text's shape is the same at every size; a
/// control character takes no room. The engine draws the UI's texts so, and the packer measures titles so.
template <typename Font, typename Place>
float setLine(std::u16string_view text, const Font& font, float fontSize, float stretch, Place place)
{
    constexpr char32_t kBlank = U' ';
    float x = 0;
    decltype(font.glyphOf(kBlank)) previous{};
    while (!text.empty()) {
        const char32_t character = takeCharacter(text);
        if (character < kBlank)
            continue;
        const auto glyph = font.glyphOf(character);
        x += font.kerning(previous, glyph) * fontSize;
        if (character == kBlank)
            x += stretch;
        else
            place(glyph, x);
        x += font.advance(glyph) * fontSize;
        previous = glyph;
    }
    return x;
}

/// The width of the text set on one line, at its natural spacing.
template <typename Font>
float lineWidth(std::u16string_view text, const Font& font, float fontSize)
{
    return setLine(text, font, fontSize, 0, [](auto, float) {});
}

} // namespace ferrovane
