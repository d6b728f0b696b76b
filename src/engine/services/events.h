#pragma once

#include "host/events.h"

#include <vector>

namespace ferrovane::engine {

class Events {
public:
    /// A listener that is there already only gets the new filter.
    void addListener(EventListener& listener, EventFilter filter);
    void removeListener(EventListener& listener);
    void post(const HostEvent& event) { queue_.push_back(event); }

    /// Hands out the queue in order, with all that is posted meanwhile. A listener that is added during an
    /// event first hears the next one; one that is removed hears no more of it.
    void deliver();

private:
    struct Subscription {
        EventListener* listener; ///< null once removed
        EventFilter filter;
    };

    std::vector<Subscription> subscriptions_;
    std::vector<HostEvent> queue_;
    bool delivering_ = false;
};

} // namespace ferrovane::engine
