#pragma once

#include "base/vector.h"

#include <memory>
#include <vector>

namespace ferrovane {

class UiElement;

/// Is told when its tweens end. Before it goes, it has EffectList::drop forget them.
class EffectTarget {
public:
    virtual void onEffectDone(UiElement& element, int tag) = 0;

protected:
    ~EffectTarget() = default;
};

/// For a tween whose end is of no interest.
inline constexpr int kNoEffectTag = -1;

/// A tween: it changes one element at a constant rate. Making one puts the element at its start.
class UiEffect {
public:
    virtual ~UiEffect() = default;

    /// False once it has arrived, or its element has gone.
    bool isAlive() const { return alive_ && !element_.expired(); }
    /// In seconds.
    void advance(float dt);

protected:
    UiEffect(UiElement& element, int tag, EffectTarget* target);

    /// False when it has arrived.
    virtual bool step(UiElement& element, float dt) = 0;
    void finish() { alive_ = false; }

private:
    friend class EffectList;

    std::weak_ptr<UiElement> element_;
    int tag_;
    EffectTarget* target_;
    bool alive_ = true;
};

/// Moves an element and leaves its depth alone. One of no distance is over at once, and moves nothing.
class SlideEffect final : public UiEffect {
public:
    SlideEffect(float duration, UiElement& element, int tag, Vec2 from, EffectTarget* target, Vec2 to);

private:
    bool step(UiElement& element, float dt) override;

    Vec3 from_;
    Vec3 to_;
    Vec3 current_;
    Vec3 velocity_;
};

/// Grows or shrinks a square element about a fixed centre.
class ScaleEffect final : public UiEffect {
public:
    ScaleEffect(float from, float to, float duration, int tag, UiElement& element, EffectTarget* target,
                Vec2 centre);

private:
    bool step(UiElement& element, float dt) override;
    void resize(UiElement& element, float size) const;

    float from_;
    float to_;
    float rate_;
    Vec2 centre_;
};

/// The running tweens. Each frame its owner calls reportFinished and then advance.
class EffectList {
public:
    /// Drops the new tween when one with the same target, element and tag is listed.
    void add(std::unique_ptr<UiEffect> effect);
    /// Takes out the tweens that have ended and tells their targets, `owner` for those without one. Who
    /// is told may add and drop tweens. One whose element has gone is taken out and nobody is told.
    void reportFinished(EffectTarget& owner);
    void advance(float dt);
    /// Forgets the target's tweens; their elements stay where they are.
    void drop(const EffectTarget& target);

    void clear() { effects_.clear(); }
    std::size_t size() const { return effects_.size(); }

private:
    std::vector<std::unique_ptr<UiEffect>> effects_;
};

} // namespace ferrovane
