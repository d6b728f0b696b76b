#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace ferrovane {

/// A kind of screen builds its widgets once, and every later screen of that kind shows them again.
/// Each kind names its widgets in a struct of its own, and here one of each struct is kept.
class WidgetStore {
public:
    /// The first call for a struct initialises it with the arguments.
    template <typename Widgets, typename... Arguments>
    Widgets& get(Arguments&... arguments)
    {
        std::shared_ptr<void>& kept = kept_[typeid(Widgets)];
        if (!kept)
            kept = std::shared_ptr<Widgets>(new Widgets{arguments...});
        return *static_cast<Widgets*>(kept.get());
    }

    /// Forgets them. The widgets themselves are the engine's.
    void clear() { kept_.clear(); }

private:
    std::map<std::type_index, std::shared_ptr<void>> kept_;
};

} // namespace ferrovane
