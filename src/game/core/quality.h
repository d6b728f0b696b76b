#pragma once

namespace ferrovane {

class SettingsFile;

enum class QualityPreset : int { NotChosen = -1, Low, Medium, High, Custom };

struct QualitySettings {
    int sceneDetail = 0;    ///< 0 to 3
    int particleDetail = 0; ///< 0 to 3
    int textureFilter = 0;  ///< 0 to 5
    int textureQuality = 0; ///< 0 to 2
    bool sharpTextures = false;
    bool fog = false;
    bool realisticLighting = false;
    bool stencilShadows = false;
    bool glare = false;
    bool weather = false;
    /// The graphicsCapability of the machine.
    int capability = 0;

    friend bool operator==(const QualitySettings&, const QualitySettings&) = default;
};

/// What the graphics hardware can do: 0 the least, 1 also lighting and shadows, 2 also glare.
int graphicsCapability();

/// Fills the record with a preset as far as the hardware allows, and answers which one that was:
/// for Custom, the one that suits the hardware.
QualityPreset fillQualityPreset(QualitySettings& record, QualityPreset preset);

/// The preset in use and the player's own record, which outlasts a spell on another preset.
class GraphicsQuality {
public:
    /// Applies what the settings hold; on the first run, the preset that suits the hardware.
    void applyGraphicsSettings(const SettingsFile& settings);
    /// Writes nothing until something has been applied.
    void saveGraphicsSettings(SettingsFile& settings) const;
    /// Tells the engine. With Custom the record also becomes the player's own.
    void applyQualitySettings(QualityPreset preset, const QualitySettings& record);

    QualityPreset preset() const { return gfxType_; }
    /// A preset's values; for Custom, the player's own.
    QualitySettings recordOf(QualityPreset preset) const;

private:
    QualityPreset gfxType_ = QualityPreset::NotChosen;
    QualitySettings custom_;
};

} // namespace ferrovane
