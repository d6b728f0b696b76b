/*
 * Shows a quality preset's settings in a menu window and hands them over when the player applies
 * them. activate() builds the widgets and calls showPreset(), which fills every control from the
 * stored record, and apply() goes the other way, from the controls to a new record. Pointers to
 * members tie each slider and checkbox to its setting, so both directions are plain loops over the
 * same tables. Changes live only in the controls until then.
 */
#include "game/screens/advanced_graphics_screen.h"

namespace ferrovane {
namespace {

constexpr int kDone = 1;
constexpr float kHiddenY = -800;
constexpr float kColumn = MenuWindow::kColumn;

constexpr std::string_view kLevelNames[] = {"IDR_LOW", "IDR_MEDIUM", "IDR_HIGH", "IDR_HIGHEST"};
constexpr std::string_view kFilterNames[] = {"IDR_BILINEAR", "IDR_TRILINEAR", "IDR_ANISO2",
                                             "IDR_ANISO4",   "IDR_ANISO8",    "IDR_ANISO16"};

struct PresetBox {
    UiCheckbox& box;
    QualityPreset preset;
};

// The slider's value is at once the number stored in the setting and the index into names, so the
// order of the names matters.
struct DetailSlider {
    UiScrollbar& slider;
    int QualitySettings::*field;
    /// The id of each value's name.
    std::span<const std::string_view> names;
};

// With needsCapability the box can be changed only if graphicsCapability() is above zero.
struct OptionBox {
    UiCheckbox& box;
    bool QualitySettings::*field;
    bool needsCapability = false;
};

PresetBox addPreset(const MenuWindow& window, QualityPreset preset, float x)
{
    return {window.addCheckbox(kQualityPresetNames[static_cast<int>(preset)], {x, 18, 190, 35}), preset};
}

DetailSlider addDetail(const MenuWindow& window, std::string_view caption, float y,
                       int QualitySettings::*field, std::span<const std::string_view> names)
{
    window.addHeading(caption, y, 768);
    // The slider runs from 0 to the last index: four names give 0 to 3, and the three of the
    // texture quality give 0 to 2.
    return {window.addSlider({kColumn, y + 35}, names.size() - 1), field, names};
}

UiCheckbox& addOption(const MenuWindow& window, std::string_view caption, float y)
{
    return window.addCheckbox(caption, {kColumn, y, 826, 35});
}

} // namespace

struct AdvancedGraphicsScreen::Widgets {
    GameApp& app;
    // Members are initialised in the order of their declaration, and all the widgets below are
    // added to this window, so it has to stay above them.
    MenuWindow window{app, 940};
    PresetBox presets[4] = {
        addPreset(window, QualityPreset::Low, 774),
        addPreset(window, QualityPreset::Medium, 966),
        addPreset(window, QualityPreset::High, 1158),
        addPreset(window, QualityPreset::Custom, 1350),
    };
    DetailSlider details[4] = {
        addDetail(window, "IDR_SCENED", 70, &QualitySettings::sceneDetail, kLevelNames),
        addDetail(window, "IDR_PTCLD", 165, &QualitySettings::particleDetail, kLevelNames),
        addDetail(window, "IDR_TXTFQ", 260, &QualitySettings::textureFilter, kFilterNames),
        addDetail(window, "IDR_TXTQ", 355, &QualitySettings::textureQuality, std::span(kLevelNames).first(3)),
    };
    OptionBox options[6] = {
        {addOption(window, "IDR_SHTXT", 468), &QualitySettings::sharpTextures},
        {addOption(window, "IDR_FOG", 508), &QualitySettings::fog},
        {addOption(window, "IDR_RL", 548), &QualitySettings::realisticLighting, true},
        {addOption(window, "IDR_SS", 588), &QualitySettings::stencilShadows, true},
        {addOption(window, "IDR_GLARE", 628), &QualitySettings::glare, true},
        {addOption(window, "IDR_WEATHER", 668), &QualitySettings::weather},
    };
    UiButton& apply = window.addButton("IDR_APPLY", 728);
    UiButton& ok = window.addButton("IDR_OK", 778);
    UiButton& back = window.addButton("IDR_BACK", 828);
};

AdvancedGraphicsScreen::AdvancedGraphicsScreen(GameApp& app, ScreenPtr graphicsScreen)
    : MenuScreen(app, kHiddenY), graphicsScreen_(std::move(graphicsScreen))
{
}

void AdvancedGraphicsScreen::activate()
{
    widgets_ = &open<Widgets>(app().uiString("IDR_OPTIONS_GFXA"));
    // OK and Back leave with the same code, so next() cannot tell them apart. That is why
    // onInput() applies the settings on the click itself.
    addExit(widgets_->ok, kDone);
    addBackExit(widgets_->back, kDone);
    showPreset(app().quality().preset());
}

ScreenPtr AdvancedGraphicsScreen::next(ScreenPtr&)
{
    hideWindow();
    // The earlier screen is handed back rather than built anew, and this one holds nothing
    // afterwards.
    return std::move(graphicsScreen_);
}

void AdvancedGraphicsScreen::onInput(const HostEvent& event)
{
    if (event.type == HostEventType::ValueChanged)
        showSliderValues();
    if (isClickOn(event, &widgets_->apply) || isClickOn(event, &widgets_->ok))
        apply();
    // Clicking a preset, Custom too, loads its stored record again, and slider changes not yet
    // applied are dropped. Going through showPreset() also leaves exactly one of the four boxes
    // checked.
    for (const auto& [box, preset] : widgets_->presets)
        if (isClickOn(event, &box))
            showPreset(preset);
}

void AdvancedGraphicsScreen::showPreset(QualityPreset shown)
{
    preset_ = shown;
    const QualitySettings record = app().quality().recordOf(shown);
    const bool custom = shown == QualityPreset::Custom;

    for (const auto& [box, preset] : widgets_->presets)
        box.setChecked(preset == shown);
    for (const auto& [slider, field, names] : widgets_->details) {
        slider.setEnabled(custom);
        // A stored value beyond the slider's end is shown as the nearest one it has, which keeps
        // the index into the names valid.
        slider.setScrollbarValue(std::clamp<int>(record.*field, 0, slider.range()));
    }
    for (const auto& [box, field, needsCapability] : widgets_->options) {
        // A box that cannot be changed still shows what the record says.
        box.setEnabled(custom && (!needsCapability || graphicsCapability() > 0));
        box.setChecked(record.*field);
    }
    // The thumb texts are taken from the slider values, so this comes after the loop that sets
    // them.
    showSliderValues();
}

void AdvancedGraphicsScreen::showSliderValues() const
{
    for (const auto& [slider, field, names] : widgets_->details)
        slider.setScrollbarThumbText(app().uiString(names[slider.value()]));
}

// Under a preset the controls are disabled, and show that preset's values.
void AdvancedGraphicsScreen::apply() const
{
    QualitySettings record{.capability = graphicsCapability()};
    for (const auto& [slider, field, names] : widgets_->details)
        record.*field = static_cast<int>(slider.value());
    for (const auto& [box, field, needsCapability] : widgets_->options)
        record.*field = box.isChecked();
    // The preset goes along with the record, so the receiver knows which of the four was chosen.
    app().quality().applyQualitySettings(preset_, record);
}

} // namespace ferrovane
