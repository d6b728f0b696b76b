#include "game/ui/effects.h"

#include "game/ui/element.h"

#include <algorithm>

namespace ferrovane {
namespace {

/// In units a second: a slide that is slower goes nowhere.
constexpr float kSlowestSlide = 0.00001f;
/// Stands in for a duration of zero, which has no rate.
constexpr float kShortestDuration = 0.0001f;

} // namespace

UiEffect::UiEffect(UiElement& element, int tag, EffectTarget* target)
    : element_(element.watch()), tag_(tag), target_(target)
{
}

void UiEffect::advance(float dt)
{
    if (isAlive())
        alive_ = step(*element_.lock(), dt);
}

SlideEffect::SlideEffect(float duration, UiElement& element, int tag, Vec2 from, EffectTarget* target,
                         Vec2 to)
    : UiEffect(element, tag, target), from_{from.x, from.y}, to_{to.x, to.y}, current_(from_),
      velocity_((to_ - from_) / std::max(duration, kShortestDuration))
{
    if (length(velocity_) < kSlowestSlide)
        finish();
    else
        element.moveTo(from);
}

bool SlideEffect::step(UiElement& element, float dt)
{
    current_ += velocity_ * dt;
    const bool underWay = distanceSquared(from_, current_) < distanceSquared(from_, to_);
    const Vec3 position = underWay ? current_ : to_;
    element.moveTo({position.x, position.y});
    return underWay;
}

ScaleEffect::ScaleEffect(float from, float to, float duration, int tag, UiElement& element,
                         EffectTarget* target, Vec2 centre)
    : UiEffect(element, tag, target), from_(from), to_(to),
      rate_((to - from) / std::max(duration, kShortestDuration)), centre_(centre)
{
    resize(element, from);
}

bool ScaleEffect::step(UiElement& element, float dt)
{
    const float size = element.getSize().x + rate_ * dt;
    const bool underWay = std::abs(size - from_) < std::abs(to_ - from_);
    resize(element, underWay ? size : to_);
    return underWay;
}

void ScaleEffect::resize(UiElement& element, float size) const
{
    element.setSize({size, size});
    element.moveTo({centre_.x - size / 2, centre_.y - size / 2});
}

void EffectList::add(std::unique_ptr<UiEffect> effect)
{
    const auto isSame = [&](const auto& listed) {
        return listed->target_ == effect->target_ && listed->tag_ == effect->tag_ &&
               listed->element_.lock() == effect->element_.lock();
    };
    if (std::ranges::none_of(effects_, isSame))
        effects_.push_back(std::move(effect));
}

void EffectList::reportFinished(EffectTarget& owner)
{
    // Searched afresh each time, because a report may change the list anywhere.
    const auto firstFinished = [this] { return std::ranges::find_if_not(effects_, &UiEffect::isAlive); };
    for (auto found = firstFinished(); found != effects_.end(); found = firstFinished()) {
        const std::unique_ptr<UiEffect> effect = std::move(*found);
        effects_.erase(found);
        if (UiElement* element = effect->element_.lock().get())
            (effect->target_ ? *effect->target_ : owner).onEffectDone(*element, effect->tag_);
    }
}

void EffectList::advance(float dt)
{
    for (const auto& effect : effects_)
        effect->advance(dt);
}

void EffectList::drop(const EffectTarget& target)
{
    std::erase_if(effects_, [&](const auto& effect) { return effect->target_ == &target; });
}

} // namespace ferrovane
