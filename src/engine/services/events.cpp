/*
 * Queues posted events and hands each to the listeners whose filter lets its type through. Posting
 * only adds to the queue; deliver empties it, and listeners may post, join or leave while it runs.
 */
#include "engine/services/events.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

bool passes(EventFilter filter, HostEventType type)
{
    using enum HostEventType;
    switch (type) {
    case RawKeyDown:
    case RawKeyUp:
    case MouseMove:
    case MouseDrag:
    case MouseWheel:
        return filter.rawInput;
    case KeyDown:
    case KeyUp:
    case ComboDown:
    case ComboUp:
    case StopMotion:
        return filter.keys;
    // Every type not named above counts as a widget event, so a newly added one lands here too.
    default:
        return filter.widgets;
    }
}

} // namespace

void Events::addListener(EventListener& listener, EventFilter filter)
{
    const auto found = std::ranges::find(subscriptions_, &listener, &Subscription::listener);
    if (found != subscriptions_.end())
        found->filter = filter;
    else
        subscriptions_.push_back({&listener, filter});
}

void Events::removeListener(EventListener& listener)
{
    const auto found = std::ranges::find(subscriptions_, &listener, &Subscription::listener);
    // Only blanked, since erasing would shift the entries that deliver may be stepping through;
    // deliver sweeps it out at its end.
    if (found != subscriptions_.end())
        found->listener = nullptr;
}

// Both lists may grow under these loops, so they go by index.
void Events::deliver()
{
    // When a listener calls this, the outer loop is still running and will reach whatever was
    // posted.
    if (delivering_)
        return;
    delivering_ = true;
    for (std::size_t next = 0; next < queue_.size(); ++next) { // NOLINT(modernize-loop-convert)
        // A copy, because a listener that posts may make the queue move its storage.
        const HostEvent event = queue_[next];
        // NOLINTNEXTLINE(modernize-loop-convert)
        for (std::size_t i = 0, count = subscriptions_.size(); i < count; ++i)
            if (const auto [listener, filter] = subscriptions_[i]; listener && passes(filter, event.type))
                listener->onEvent(event);
    }
    queue_.clear();
    std::erase_if(subscriptions_, [](const Subscription& subscription) { return !subscription.listener; });
    delivering_ = false;
}

} // namespace ferrovane::engine
