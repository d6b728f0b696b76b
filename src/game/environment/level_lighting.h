#pragma once

#include "game/environment/sun.h"
#include "host/console.h"
#include "host/mesh.h"

namespace ferrovane {

/// All that the day and the weather change in a level: its sun, its sky, the ambient light and the fog.
/// It remembers how the level defined them. Setting one that the level lacks does nothing.
class LevelLighting {
public:
    /// Takes what the scene and the console hold now for the level's own.
    void captureLevel();
    void restoreLevel();

    /// Whether there is a transform to move the sun by.
    bool hasSun() const { return sun_.transform != nullptr; }
    const Matrix4& savedSunMatrix() const { return savedSunMatrix_; }
    float savedSunIntensity() const { return savedSunIntensity_; }

    void setSunMatrix(const Matrix4& matrix);
    void setSunLight(Colour32 colour, float intensity);
    void setAmbient(Colour32 colour);
    void setFog(Colour32 colour, float start, float end);
    void tintSkybox(Colour32 colour);

private:
    Sun sun_;
    Mesh* skyboxMesh_ = nullptr;
    CvarRecord* ambientVar_ = nullptr;
    CvarRecord* fogColourVar_ = nullptr;
    CvarRecord* fogStartVar_ = nullptr;
    CvarRecord* fogEndVar_ = nullptr;

    Matrix4 savedSunMatrix_;
    Colour32 savedSunColour_ = kWhite;
    float savedSunIntensity_ = 1;
    Colour32 savedAmbient_{128, 128, 128, 255};
    Colour32 savedFogColour_ = kWhite;
    float savedFogStart_ = 0;
    float savedFogEnd_ = 0;
};

} // namespace ferrovane
