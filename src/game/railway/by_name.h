#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ferrovane {

/// Objects of the engine's, in the order of their names.
template <typename T>
using ByName = std::map<std::string, T*, std::less<>>;

template <typename T>
T* findByName(const ByName<T>& objects, std::string_view name)
{
    const auto found = objects.find(name);
    return found != objects.end() ? found->second : nullptr;
}

} // namespace ferrovane
