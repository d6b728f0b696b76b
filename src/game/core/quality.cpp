/*
 * Turns a preset or the player's own record into console commands for the host engine, and carries
 * the choice to and from the settings file. Loading reads the preset and the stored fields, lets
 * recordOf work out the values, and passes both to applyQualitySettings, which remembers the
 * preset and sends the commands. A fixed preset is worked out anew from the hardware's capability
 * in a copy of custom_, so the player's own values survive and are what is saved under any preset.
 */
#include "game/core/quality.h"

#include "base/format.h"
#include "game/core/module.h"
#include "game/core/settings_file.h"

#include <array>

namespace ferrovane {
namespace {

// Ties a settings key to a member. Loading and saving walk the same tables, so a field that is
// missing from them, such as the capability, is neither read nor written.
template <typename T>
struct StoredField {
    std::string_view key;
    T QualitySettings::*field;
};

constexpr std::string_view kPresetKey = "GFX TYPE";

constexpr StoredField<int> kLevels[] = {
    {"SCENE DETAIL", &QualitySettings::sceneDetail},
    {"PTCL QUALITY", &QualitySettings::particleDetail},
    {"TXTF QUALITY", &QualitySettings::textureFilter},
    {"TXT QUALITY", &QualitySettings::textureQuality},
};

constexpr StoredField<bool> kSwitches[] = {
    {"TXT SHARP", &QualitySettings::sharpTextures},
    {"FOG", &QualitySettings::fog},
    {"RL LIGHTING", &QualitySettings::realisticLighting},
    {"SHADOWS", &QualitySettings::stencilShadows},
    {"GLARE", &QualitySettings::glare},
    {"WEATHER", &QualitySettings::weather},
};

/// The console lines of each of the four levels of a detail setting.
using DetailCommands = std::array<std::array<std::string_view, 5>, 4>;

// The row is the level. The last row has four lines, so its fifth is an empty view, which
// sendDetail skips.
constexpr DetailCommands kSceneDetail{{
    {"shd_max_groupid 3 0", "set v_use_lightmap_with_rtl 0", "set v_use_lightmap_rtl_with_lsm 0",
     "dbc_force_lod -1", "dbc_lod_factor 0.7"},
    {"shd_max_groupid 6 1", "set v_use_lightmap_with_rtl 0", "set v_use_lightmap_rtl_with_lsm 0",
     "dbc_force_lod -1", "dbc_lod_factor 0.8"},
    {"shd_max_groupid 10 1", "set v_use_lightmap_with_rtl 1", "set v_use_lightmap_rtl_with_lsm 1",
     "dbc_force_lod -1", "dbc_lod_factor 1.0"},
    {"shd_max_groupid 10 2", "set v_use_lightmap_with_rtl 1", "set v_use_lightmap_rtl_with_lsm 1",
     "dbc_force_lod 0"},
}};

constexpr DetailCommands kParticleDetail{{
    {"set v_max_weather_particles 600", "set v_ptcl_emitor_max_count_mult 0.4",
     "set v_ptcl_cloud_max_count_mult 0.3"},
    {"set v_max_weather_particles 800", "set v_ptcl_emitor_max_count_mult 0.6",
     "set v_ptcl_cloud_max_count_mult 0.5"},
    {"set v_max_weather_particles 1000", "set v_ptcl_emitor_max_count_mult 0.8",
     "set v_ptcl_cloud_max_count_mult 0.8"},
    {"set v_max_weather_particles 2000", "set v_ptcl_emitor_max_count_mult 1.0",
     "set v_ptcl_cloud_max_count_mult 1.0"},
}};

void sendDetail(const DetailCommands& commands, int level)
{
    // A level outside 0 to 3 sends nothing, and the engine stays at what it was told before.
    if (level < 0 || level >= std::ssize(commands))
        return;
    for (const std::string_view line : commands[level])
        if (!line.empty())
            hostEngine().execute(line);
}

void setVariable(const char* name, int value)
{
    hostEngine().execute(formatString("set %s %d", name, value));
}

// The switches go through setVariable as numbers, so false and true reach the engine as 0 and 1.
void sendQuality(const QualitySettings& record)
{
    sendDetail(kSceneDetail, record.sceneDetail);
    sendDetail(kParticleDetail, record.particleDetail);
    setVariable("v_tex_filter_quality", record.textureFilter);
    setVariable("v_tex_quality", record.textureQuality);
    hostEngine().execute(record.sharpTextures ? "set v_mipmap_lod_bias -0.5" : "set v_mipmap_lod_bias 0.0");
    setVariable("v_use_fog", record.fog);
    setVariable("v_render_scene_mode", record.realisticLighting ? 2 : 1);
    setVariable("v_use_stencil_shadows", record.stencilShadows);
    setVariable("v_use_glare", record.glare);
    setVariable("v_use_env_effects", record.weather);
}

bool isFixedPreset(QualityPreset preset)
{
    return preset >= QualityPreset::Low && preset <= QualityPreset::High;
}

} // namespace

int graphicsCapability()
{
    const unsigned bits = host().graphics().capabilities();
    // Tested first, so that the full bit decides even when the basic one is set too.
    if (bits & HostGraphics::kFullCapability)
        return 2;
    return bits & HostGraphics::kBasicCapability ? 1 : 0;
}

QualityPreset fillQualityPreset(QualitySettings& record, QualityPreset preset)
{
    const int capability = record.capability = graphicsCapability();
    // Custom becomes the preset whose number is the capability: 0 Low, 1 Medium, 2 High. NotChosen
    // goes through unchanged, with only the capability filled in.
    if (preset == QualityPreset::Custom)
        preset = static_cast<QualityPreset>(capability);
    if (!isFixedPreset(preset))
        return preset;

    // Medium at capability 1 gives detail levels of 1, fog and realistic lighting, but no stencil
    // shadows, glare or weather. At capability 0 it has sharp textures in place of the lighting.
    const bool low = preset == QualityPreset::Low;
    const bool high = preset == QualityPreset::High;
    record.sceneDetail = record.particleDetail = record.textureFilter = static_cast<int>(preset);
    record.textureQuality = high ? 2 : 1;
    record.sharpTextures = low || (!high && capability == 0);
    record.fog = !low;
    record.realisticLighting = !low && capability > 0;
    record.stencilShadows = high && capability > 0;
    record.glare = high && capability > 1;
    record.weather = high;
    return preset;
}

void GraphicsQuality::applyGraphicsSettings(const SettingsFile& settings)
{
    // A missing key reads as NotChosen, and custom_ then starts from the values that suit the
    // hardware. Any other number that is no fixed preset, such as 7, counts as Custom.
    auto preset = static_cast<QualityPreset>(settings.getSettingInt(kPresetKey).value_or(-1));
    if (preset == QualityPreset::NotChosen)
        preset = fillQualityPreset(custom_, QualityPreset::Custom);
    else if (!isFixedPreset(preset))
        preset = QualityPreset::Custom;

    // Comes after the preset is settled, so that stored fields win over those just filled in. A
    // missing key leaves its field as it is.
    for (const auto& [key, field] : kLevels)
        custom_.*field = settings.getSettingInt(key).value_or(custom_.*field);
    for (const auto& [key, field] : kSwitches)
        custom_.*field = settings.getSettingBool(key).value_or(custom_.*field);
    applyQualitySettings(preset, recordOf(preset));
}

void GraphicsQuality::saveGraphicsSettings(SettingsFile& settings) const
{
    // The stored values were never read, and would be lost.
    if (gfxType_ == QualityPreset::NotChosen)
        return;

    settings.setSettingInt(kPresetKey, static_cast<int>(gfxType_));
    for (const auto& [key, field] : kLevels)
        settings.setSettingInt(key, custom_.*field);
    for (const auto& [key, field] : kSwitches)
        settings.setSettingInt(key, custom_.*field);
}

void GraphicsQuality::applyQualitySettings(QualityPreset preset, const QualitySettings& record)
{
    // From here on saveGraphicsSettings writes, as the preset is no longer NotChosen.
    gfxType_ = preset;
    if (preset == QualityPreset::Custom)
        custom_ = record;
    sendQuality(record);
}

QualitySettings GraphicsQuality::recordOf(QualityPreset preset) const
{
    // Custom must not reach fillQualityPreset, which would turn it into a fixed preset and
    // overwrite the player's values.
    QualitySettings record = custom_;
    if (isFixedPreset(preset))
        fillQualityPreset(record, preset);
    return record;
}

} // namespace ferrovane
