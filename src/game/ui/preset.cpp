/*
 * Fills UI presets from key files and keeps every preset asked for in a map. A table pairs each
 * key name with a pointer into one preset, and a visitor reads the key in the way that the
 * pointed-to type calls for. A key that the file lacks leaves its field alone, so looks are
 * layered: built-in values, then the file of "default", then the file of the requested name. The
 * store reads "default" when it is constructed and other names on their first request.
 */
#include "game/ui/preset.h"

#include "base/text.h"
#include "game/core/key_value_file.h"

#include <algorithm>
#include <cstdlib>
#include <variant>
#include <vector>

namespace ferrovane {
namespace {

constexpr std::string_view kDefaultName = "default";

using AlignmentWords = std::array<std::string_view, 4>;
// parseJustify() casts a word's index to the enumerator, so "center" becomes the value 2. The
// order here must follow AlignH, and that of the next table AlignV.
constexpr AlignmentWords kJustifyHWords{"left", "right", "center", "fit_h"};
constexpr AlignmentWords kJustifyVWords{"top", "bottom", "middle", "fit_v"};

// The pointer leads into the caller's preset, so a key is usable only while that preset stays
// alive in its place. The alternative held by the variant decides how the value is parsed.
struct PresetKey {
    std::string name;
    std::variant<float*, bool*, Colour32*, AlignH*, AlignV*, std::string*> field;
};
using PresetKeys = std::vector<PresetKey>;

// The prefix may end inside a key: "scrollbar.btn_" yields "scrollbar.btn_frame_top" and
// "scrollbar.btn_tex_fr_l".
void addFrameKeys(PresetKeys& keys, const std::string& prefix, UiFrame& frame)
{
    keys.push_back({prefix + "frame_top", &frame.top});
    keys.push_back({prefix + "frame_bottom", &frame.bottom});
    keys.push_back({prefix + "frame_left", &frame.left});
    keys.push_back({prefix + "frame_right", &frame.right});
    for (std::size_t part = 0; part < UiFrame::kPartCount; ++part)
        keys.push_back({prefix + "tex_" + std::string(UiFrame::kPartNames[part]), &frame.textures[part]});
}

// The pressed colour has no key here; keysOf() adds one for buttons and checkboxes, but not for
// edit boxes.
void addControlKeys(PresetKeys& keys, const std::string& prefix, ControlPreset& control)
{
    keys.push_back({prefix + "text_color", &control.text.plain});
    keys.push_back({prefix + "text_color_fcs", &control.text.focused});
    keys.push_back({prefix + "text_color_dis", &control.text.disabled});
    keys.push_back({prefix + "disable_color", &control.disableColour});
    keys.push_back({prefix + "font", &control.font});
    keys.push_back({prefix + "snd_fcs", &control.focusSound});
}

/// Every key of a preset file, with the field that it sets.
PresetKeys keysOf(UiPreset& preset)
{
    // Bound by reference, so that the pointers below reach the preset itself and not a copy. The
    // names must match the members of UiPreset in number and order; a new member has to be added
    // here too.
    auto& [window, button, editbox, staticDisableColour, scrollbar, checkbox, progressbar] = preset;
    PresetKeys keys{
        {"window.title", &window.titleHeight},
        {"window.close_btn_w", &window.closeButtonSize.x},
        {"window.close_btn_h", &window.closeButtonSize.y},
        {"window.body_tiled", &window.bodyTiled},
        {"window.title_text_color", &window.titleColour},
        {"window.disable_color", &window.disableColour},
        {"window.title_font", &window.titleFont},
        {"window.tex_tbar", &window.titleTexture},
        {"window.tex_close", &window.closeTexture},
        {"window.tex_body", &window.bodyTexture},
        {"button.title_height", &button.titleHeight},
        {"button.title_xoff", &button.titleOffset},
        {"button.title_just_h", &button.justifyH},
        {"button.title_just_v", &button.justifyV},
        {"button.text_color_dwn", &button.control.text.pressed},
        {"button.text_shadow_color", &button.textShadowColour},
        {"button.tex_body", &button.bodyTexture},
        {"button.snd_click", &button.clickSound},
        {"editbox.tex_body", &editbox.bodyTexture},
        {"editbox.shader_cursor", &editbox.cursorEffect},
        {"static.disable_color", &staticDisableColour},
        {"scrollbar.height", &scrollbar.height},
        {"scrollbar.btn_frame", &scrollbar.thumbHasFrame},
        {"scrollbar.move_btn_frame", &scrollbar.arrowsHaveFrame},
        {"scrollbar.disable_color", &scrollbar.disableColour},
        {"scrollbar.snd_fcs", &scrollbar.focusSound},
        {"checkbox.tex", &checkbox.texture},
        {"checkbox.text_color_dwn", &checkbox.control.text.pressed},
        {"progressbar.tex_body", &progressbar.bodyTexture},
        {"progressbar.tex_bar", &progressbar.barTexture},
    };
    addFrameKeys(keys, "window.", window.frame);
    addFrameKeys(keys, "button.", button.frame);
    addFrameKeys(keys, "editbox.", editbox.frame);
    addFrameKeys(keys, "scrollbar.", scrollbar.frame);
    addFrameKeys(keys, "scrollbar.btn_", scrollbar.thumbFrame);
    addFrameKeys(keys, "scrollbar.move_btn_", scrollbar.arrowFrame);
    addFrameKeys(keys, "progressbar.", progressbar.frame);
    addControlKeys(keys, "button.", button.control);
    addControlKeys(keys, "editbox.", editbox.control);
    addControlKeys(keys, "checkbox.", checkbox.control);
    return keys;
}

/// Up to four numbers, each modulo 256. The components that have none stay as they are.
void parseUiColour(const std::string& text, Colour32& colour)
{
    // Numbers are parted by white space: "255 128 0" sets red, green and blue and keeps alpha,
    // while "300" stores 44.
    const char* rest = text.c_str();
    for (std::uint8_t* component : {&colour.red, &colour.green, &colour.blue, &colour.alpha}) {
        char* end = nullptr;
        const unsigned long number = std::strtoul(rest, &end, 10);
        // No digits were found, either at the end of the text or at a character such as a comma,
        // and the remaining components are kept.
        if (end == rest)
            return;
        *component = static_cast<std::uint8_t>(number);
        rest = end;
    }
}

template <typename Align>
void parseJustify(std::string_view text, const AlignmentWords& words, Align& align)
{
    // An unknown word, or the empty text of a missing key, leaves the alignment as it was.
    const auto word = std::ranges::find(words, lowerString(text));
    if (word != words.end())
        align = static_cast<Align>(word - words.begin());
}

/// Stores one key's value by the type of its field.
struct ValueReader {
    const KeyValueFile& file;
    std::string_view key;

    std::string text() const { return file.getString(key).value_or(""); }

    // When the file gives no value, the field is assigned its own old value.
    void operator()(float* field) const { *field = file.getFloat(key).value_or(*field); }
    void operator()(bool* field) const { *field = file.getBool(key).value_or(*field); }
    void operator()(std::string* field) const { *field = file.getString(key).value_or(*field); }
    void operator()(Colour32* field) const { parseUiColour(text(), *field); }
    void operator()(AlignH* field) const { parseJustify(text(), kJustifyHWords, *field); }
    void operator()(AlignV* field) const { parseJustify(text(), kJustifyVWords, *field); }
};

} // namespace

UiFrame::UiFrame(float width, std::string_view texturePrefix)
    : left(width), right(width), top(width), bottom(width)
{
    // The prefix "ui/base/win_" gives "ui/base/win_fr_l" for the first part.
    for (std::size_t part = 0; part < kPartCount; ++part)
        textures[part].append(texturePrefix).append(kPartNames[part]);
}

UiRect UiFrame::inside(UiRect outer, bool drawn) const
{
    if (!drawn)
        return outer;
    // Edges of 8 turn a rectangle of 100 by 40 at the origin into one of 84 by 24 at (8, 8).
    return {outer.x + left, outer.y + top, outer.width - left - right, outer.height - top - bottom};
}

UiRect UiFrame::textArea(UiRect outer, bool drawn, bool onBody) const
{
    const UiRect inner = inside(outer, drawn);
    // The left edge's width counts even when the frame is not drawn. With an edge of 8 and an
    // outer width of 100, text on a body starts at 4 and is 92 wide without the frame, and starts
    // at 12 and is 76 wide with it.
    return onBody ? UiRect{inner.x + left / 2, inner.y, inner.width - left, inner.height} : inner;
}

void loadUiPresetFile(std::string_view name, UiPreset& preset)
{
    KeyValueFile file;
    if (!file.read("uipresets/" + std::string(name) + ".cfg"))
        return;
    for (const PresetKey& key : keysOf(preset))
        std::visit(ValueReader{file, key.name}, key.field);
}

UiPresetStore& UiPresetStore::instance()
{
    static UiPresetStore store;
    return store;
}

UiPresetStore::UiPresetStore()
{
    // The entry is created with the built-in look and then changed in place. It must exist before
    // getUiPreset() meets an unknown name, since that call copies "default" and would otherwise
    // call itself without end.
    loadUiPresetFile(kDefaultName, presets_[std::string(kDefaultName)]);
}

const UiPreset& UiPresetStore::getUiPreset(std::string_view name)
{
    if (const auto known = presets_.find(name.empty() ? kDefaultName : name); known != presets_.end())
        return known->second;

    // The copy is stored before the file is read, so a name without a file keeps the look of
    // "default" and is not looked up on disk again. Map nodes stay where they are, which keeps
    // references handed out earlier valid.
    UiPreset& preset = presets_.emplace(name, getUiPreset(kDefaultName)).first->second;
    loadUiPresetFile(name, preset);
    return preset;
}

} // namespace ferrovane
