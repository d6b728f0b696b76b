/*
 * Finds a level's sun, skybox and lighting variables, remembers their values and lets a caller
 * change them. Call captureLevel first, once the scene and its variables exist, because it fills
 * the pointers that the setters write through. A part that was not found stays null and its setter
 * does nothing. Calling restoreLevel sends the saved values through those same setters.
 */
#include "game/environment/level_lighting.h"

#include "game/core/nodes.h"
#include "game/environment/cvars.h"

namespace ferrovane {
namespace {

// These two stand in for a level whose fog variables are missing or not floats.
constexpr float kDefaultFogStart = 1000;
constexpr float kDefaultFogEnd = 700000;

} // namespace

void LevelLighting::captureLevel()
{
    ambientVar_ = hostEngine().findCvar(kAmbientColourCvar);
    fogColourVar_ = hostEngine().findCvar("sv_fog_color");
    fogStartVar_ = hostEngine().findCvar("sv_fog_start");
    fogEndVar_ = hostEngine().findCvar("sv_fog_end");
    // Without a colour variable the value saved earlier stays, unlike the fog distances, which
    // fall back to constants.
    savedAmbient_ = colourOr(ambientVar_, savedAmbient_);
    savedFogColour_ = colourOr(fogColourVar_, savedFogColour_);
    savedFogStart_ = floatOr(fogStartVar_, kDefaultFogStart);
    savedFogEnd_ = floatOr(fogEndVar_, kDefaultFogEnd);

    sun_ = sunAt(findNode(kSunNodeName));
    savedSunMatrix_ = sun_.transform ? sun_.transform->matrix() : Matrix4{};
    savedSunColour_ = sun_.light ? sun_.light->colour() : kWhite;
    savedSunIntensity_ = sun_.light ? sun_.light->intensity() : 1;

    skyboxMesh_ = meshOfNode(findNode("ms:skybox"));
}

void LevelLighting::restoreLevel()
{
    setSunMatrix(savedSunMatrix_);
    setSunLight(savedSunColour_, savedSunIntensity_);
    setAmbient(savedAmbient_);
    setFog(savedFogColour_, savedFogStart_, savedFogEnd_);
    // White, not a saved colour: the skybox's tint is not captured.
    tintSkybox(kWhite);
}

void LevelLighting::setSunMatrix(const Matrix4& matrix)
{
    if (sun_.transform)
        sun_.transform->setMatrix(matrix);
}

void LevelLighting::setSunLight(Colour32 colour, float intensity)
{
    if (!sun_.light)
        return;
    sun_.light->setColour(colour);
    sun_.light->setIntensity(intensity);
}

void LevelLighting::setAmbient(Colour32 colour)
{
    if (ambientVar_)
        ambientVar_->setColour(colour);
}

void LevelLighting::setFog(Colour32 colour, float start, float end)
{
    if (fogColourVar_)
        fogColourVar_->setColour(colour);
    if (fogStartVar_)
        fogStartVar_->setFloat(start);
    if (fogEndVar_)
        fogEndVar_->setFloat(end);
}

void LevelLighting::tintSkybox(Colour32 colour)
{
    if (!skyboxMesh_)
        return;
    // The tint goes to the material of each subset, and subsets without one are passed over.
    for (int i = 0; i < skyboxMesh_->subsetCount(); ++i)
        if (Material* material = skyboxMesh_->subset(i)->material())
            material->param(MaterialSlot::Colour).setColour(colour);
}

} // namespace ferrovane
