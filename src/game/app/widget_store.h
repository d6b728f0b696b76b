#pragma once

#include <map>
#include <memory>

namespace ferrovane {

/// A kind of screen builds its widgets once, and every later screen of that kind shows them again.
/// Each kind names its widgets in a struct of its own, and here one of each struct is kept.
class WidgetStore {
public:
    /// The first call for a struct initialises it with the arguments.
    template <typename Widgets, typename... Arguments>
    Widgets& get(Arguments&... arguments)
    {
        std::shared_ptr<void>& kept = kept_[&keyOf<Widgets>];
        if (!kept)
            kept = std::shared_ptr<Widgets>(new Widgets{arguments...});
        return *static_cast<Widgets*>(kept.get());
    }

    /// Forgets them. The widgets themselves are the engine's.
    void clear() { kept_.clear(); }

private:
    /// Each struct is known by the address of a variable of its own. Names will not do: several screens call
    /// theirs "Widgets" in a file of their own, and some compilers take such names for one and the same type.
    /// The variable may be written, so that no linker folds two of them into one.
    template <typename Widgets>
    static inline char keyOf = 0;

    std::map<const char*, std::shared_ptr<void>> kept_;
};

} // namespace ferrovane
