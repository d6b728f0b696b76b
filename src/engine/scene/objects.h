#pragma once

#include "engine/scene/node.h"

namespace ferrovane::engine {

class TransformObject final : public Transform, public Placement {
public:
    const Matrix4& matrix() const override { return matrix_; }
    void setMatrix(const Matrix4& matrix) override
    {
        matrix_ = matrix;
        markCarriersMoved();
    }
    const Matrix4* localMatrix() const override { return &matrix_; }

private:
    Matrix4 matrix_;
};

class MaskObject final : public Mask {
public:
    void setBits(std::uint32_t bits) override { bits_ = bits; }
    std::uint32_t bits() const override { return bits_; }

private:
    std::uint32_t bits_ = kShown;
};

/// Only the sun lights the scene and casts shadows. Any other light is a glowing point, which has no
/// use for a cone or a shadow flag.
class LightObject final : public Light {
public:
    void setColour(Colour32 colour) override { colour_ = colour; }
    Colour32 colour() const override { return colour_; }
    void setIntensity(float intensity) override { intensity_ = intensity; }
    float intensity() const override { return intensity_; }
    void setOn(bool on) override { on_ = on; }
    void setCone(Vec2 /*distances*/, Vec2 /*angles*/) override {}
    void setFlag(bool /*castsShadows*/) override {}
    Colour32 readColour() const override { return colour_; }

    bool isOn() const { return on_; }

private:
    Colour32 colour_ = kWhite;
    float intensity_ = 1;
    bool on_ = true;
};

class CameraObject final : public Camera {
public:
    /// From the picture's top to its bottom, in radians.
    float fieldOfView = 0.9f;
};

} // namespace ferrovane::engine
