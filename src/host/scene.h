#pragma once

#include "base/colour.h"
#include "base/matrix.h"
#include "host/object.h"

#include <string>
#include <string_view>

namespace ferrovane {

/// A node of the scene tree. It carries at most one object, which other nodes may carry too.
class SceneNode : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::SceneNode;

    virtual SceneNode* parent() const = 0;
    /// Makes this the parent's last child; null detaches it and destroys nothing.
    /// Its present parent, or a node of its own subtree, changes nothing.
    virtual void setParent(SceneNode* parent) = 0;
    virtual int childCount() const = 0;
    /// The first child of that name, or -1.
    virtual int childIndex(std::string_view name) const = 0;
    /// Null when there is no such child.
    virtual SceneNode* child(int index) const = 0;
    /// The same as the child's setParent.
    virtual void addChild(SceneNode& child) = 0;
    /// Detaches them and destroys nothing.
    virtual void removeChildren() = 0;
    /// The full name with its kind prefix, such as "tr:camera"; empty until set.
    virtual const std::string& name() const = 0;
    virtual void setName(std::string_view name) = 0;
    /// The null handle when nothing is attached.
    virtual ObjectHandle attachedObject() const = 0;
    virtual void attach(ObjectHandle object) = 0;
    /// Current whenever it is read. It includes the node's own transform or animation.
    virtual const Matrix4& worldMatrix() const = 0;
};

/// Places the nodes that carry it within their parents.
class Transform : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::Transform;

    virtual const Matrix4& matrix() const = 0;
    virtual void setMatrix(const Matrix4& matrix) = 0;
};

/// Hides its node's subtree from drawing, picking and queries. A new one hides nothing.
class Mask : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::Mask;
    static constexpr std::uint32_t kHidden = 0;
    static constexpr std::uint32_t kShown = 0xFFFFFFFF;

    virtual void setBits(std::uint32_t bits) = 0;
    virtual std::uint32_t bits() const = 0;
};

/// A new one is white, of intensity 1 and on.
class Light : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::Light;

    virtual void setColour(Colour32 colour) = 0;
    virtual Colour32 colour() const = 0;
    virtual void setIntensity(float intensity) = 0;
    virtual float intensity() const = 0;
    virtual void setOn(bool on) = 0;
    /// A spot light's near and far distance, and its inner and outer angle in degrees.
    virtual void setCone(Vec2 distances, Vec2 angles) = 0;
    /// Whether it casts shadows.
    virtual void setFlag(bool castsShadows) = 0;
    /// The colour, for a reader that does not own the light.
    virtual Colour32 readColour() const = 0;
};

/// A 3D sound that follows its node.
class SoundSource : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::SoundSource;
    static constexpr int kSilent = -10000;

    /// Starts the file from its beginning.
    virtual void play(bool loop) = 0;
    virtual void stop() = 0;
    /// Opens a change of effects, which applyEffects makes heard.
    virtual void beginEffects() = 0;
    virtual void applyEffects(bool atOnce) = 0;
    virtual void setGroup(std::string_view name) = 0;
    /// The sound of the next play.
    virtual void setFile(std::string_view name) = 0;
    /// In hundredths of a decibel, from 0 down to kSilent.
    virtual void setVolume(int volume) = 0;
    /// "waves_reverb", "echo" or "chorus".
    virtual void setEffect(std::string_view name) = 0;
    virtual void clearEffects() = 0;
    /// Makes the source carry far, as a loudspeaker does.
    virtual void setOption(bool carriesFar) = 0;
    /// Also without a sound device, a sound plays for its length.
    virtual bool isPlaying() const = 0;
    /// Called once, after setGroup.
    virtual void prepare() = 0;
};

enum class AnimationMode : int { DrivenByOwner = 5 };

/// A curve in space, or a looping motion that places its node as a transform does.
class Animation : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::Animation;
    static constexpr int kLoopForever = -1;

    virtual void copyFrom(const Animation& source) = 0;
    virtual void setMode(AnimationMode mode, int flags = 0) = 0;
    /// Of the curve, in centimetres; 0 when there is none.
    virtual float length() const = 0;
    /// The point at that distance along the curve, which is clamped to its ends.
    virtual Vec4 pointAt(float distance) const = 0;
    /// The unit tangent there.
    virtual Vec4 directionAt(float distance) const = 0;
    /// In seconds; it may be negative and may run backwards.
    virtual void setTime(float time) = 0;
    virtual void setLoop(int count) = 0;
};

/// Looks along its node's +Z, with +Y up and +X to the right.
class Camera : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::Camera;
};

} // namespace ferrovane
