#pragma once

#include "host/queries.h"

#include <span>
#include <utility>

namespace ferrovane {

/// Holds what HostEngine::pick or pickRay answered, and releases it.
class Pick {
public:
    explicit Pick(PickResult result) : result_(result) {}
    Pick(Pick&& other) noexcept : result_(std::exchange(other.result_, {})) {}
    Pick& operator=(Pick&&) = delete;
    ~Pick() { releasePick(); }

    /// False when there was nothing to pick in, which is not the same as a miss.
    bool hasList() const { return result_.list != nullptr; }

    /// The nearest first.
    std::span<const PickHit> hits() const
    {
        if (!hasList())
            return {};
        return {result_.list->hits(), static_cast<std::size_t>(result_.list->count())};
    }

    void releasePick()
    {
        if (result_.ownsList && hasList())
            result_.list->release();
        result_ = {};
    }

private:
    PickResult result_;
};

} // namespace ferrovane
