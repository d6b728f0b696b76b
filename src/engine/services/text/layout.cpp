/*
 * Breaks a text into lines at newlines and, if it wraps, at blanks, then places the pen of each
 * glyph in the box. Breaking and aligning measure with the same textWidth, so they agree on what
 * fits. Each line is one font size high, and as y points up, the first line has the highest
 * baseline.
 */
#include "engine/services/text/layout.h"

#include "base/line_setting.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

constexpr char16_t kBlank = u' ';
constexpr auto kNowhere = std::u16string_view::npos;

struct Line {
    std::u16string_view text;
    /// Whether the box's edge ended it. The last line of a paragraph is never justified.
    bool wrapped = false;
};

/// Where the first line of a paragraph ends: behind the last word that fits, but never before the first.
std::size_t endOfLine(std::u16string_view text, const TextDesc& desc, const Font& font)
{
    // Blanks are skipped first, so a call from the end of one word gives the end of the next: in
    // "ab cd" it goes from 0 to 2 to 5.
    const auto endOfWord = [text](std::size_t from) {
        return std::min(text.find(kBlank, text.find_first_not_of(kBlank, from)), text.size());
    };
    // The first word is taken unmeasured. Without that, a word wider than the box would give an
    // empty line and addParagraph would never get past it.
    std::size_t end = endOfWord(0);
    while (end < text.size() &&
           textWidth(text.substr(0, endOfWord(end)), font, desc.fontSize) <= desc.boxWidth)
        end = endOfWord(end);
    return end;
}

void addParagraph(std::vector<Line>& lines, std::u16string_view text, const TextDesc& desc, const Font& font)
{
    // For a paragraph of blanks, npos + 1 wraps to 0 and leaves it empty. The loop below still
    // runs once, so an empty line keeps its height.
    text = text.substr(0, text.find_last_not_of(u" \r") + 1);
    do {
        const std::size_t end = desc.wraps ? endOfLine(text, desc, font) : text.size();
        lines.push_back({text.substr(0, end), end < text.size()});
        // Blanks at a break belong to neither line: "ab  cd" broken at 2 goes on with "cd".
        text.remove_prefix(std::min(text.find_first_not_of(kBlank, end), text.size()));
    } while (!text.empty());
}

std::vector<Line> breakIntoLines(const TextDesc& desc, const Font& font)
{
    std::vector<Line> lines;
    const std::u16string_view text = desc.text;
    // An empty text has no lines, but a newline at the end adds an empty one: "a\n" makes two.
    for (std::size_t start = 0, end = 0; !text.empty() && end != kNowhere; start = end + 1) {
        end = text.find(u'\n', start);
        addParagraph(lines, text.substr(start, end - start), desc, font);
    }
    return lines;
}

float indentOf(AlignH align, float slack)
{
    // Slack is negative for a line wider than its box: centred with -10, it starts at -5 and
    // overhangs both sides alike.
    return align == AlignH::Right ? slack : align == AlignH::Centre ? slack / 2 : 0;
}

float gapBelow(AlignV align, float slack)
{
    return align == AlignV::Bottom ? 0 : align == AlignV::Middle ? slack / 2 : slack;
}

/// The slack shared out over the gaps; a text is never squeezed.
float shareOf(float slack, std::ptrdiff_t gaps)
{
    return slack > 0 && gaps > 0 ? slack / static_cast<float>(gaps) : 0;
}

} // namespace

float textWidth(std::u16string_view text, const Font& font, float fontSize)
{
    return lineWidth(text, font, fontSize);
}

TextLayout layOutText(const TextDesc& desc, const Font& font)
{
    const std::vector<Line> lines = breakIntoLines(desc, font);
    TextLayout layout;
    layout.size.y = static_cast<float>(lines.size()) * desc.fontSize;
    for (const Line& line : lines)
        layout.size.x = std::max(layout.size.x, textWidth(line.text, font, desc.fontSize));

    // A box without an edge is as large as its text.
    const float boxWidth = desc.boxWidth < FLT_MAX ? desc.boxWidth : layout.size.x;
    const float slackY = desc.boxHeight < FLT_MAX ? desc.boxHeight - layout.size.y : 0;
    const float leading = desc.alignV == AlignV::Fit ? shareOf(slackY, std::ssize(lines) - 1) : 0;

    // Three lines of size 10, fitted to a height of 50, have a slack of 20 and a leading of 10.
    // With a font baseline of 0.8 the pens lie at 42, 22 and 2, so the last line ends at the
    // bottom of the box.
    float baseline = gapBelow(desc.alignV, slackY) + layout.size.y - font.baseline() * desc.fontSize;
    for (const Line& line : lines) {
        const float slack = boxWidth - textWidth(line.text, font, desc.fontSize);
        const float indent = indentOf(desc.alignH, slack);
        const bool justified = desc.alignH == AlignH::Fit && line.wrapped;
        const float stretch = justified ? shareOf(slack, std::ranges::count(line.text, kBlank)) : 0;
        setLine(line.text, font, desc.fontSize, stretch, [&](Font::Glyph glyph, float x) {
            layout.glyphs.push_back({glyph, {indent + x, baseline}});
        });
        baseline -= desc.fontSize + leading;
    }
    return layout;
}

} // namespace ferrovane::engine
