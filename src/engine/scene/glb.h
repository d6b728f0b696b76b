#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace ferrovane::engine {

using Json = nlohmann::json;

/// Throws the fault unless the condition holds.
inline void require(bool holds, const char* fault)
{
    if (!holds)
        throw std::runtime_error(fault);
}

// The values of a package's JSON. Each throws for one of another type or out of range.
std::int64_t wholeNumber(const Json& value, std::int64_t least, std::int64_t most);
float number(const Json& value);
/// A valid index into a list of that size.
std::size_t indexBelow(const Json& value, std::size_t size);
/// The member, or else an empty one of the kind; none copies.
const Json& listIn(const Json& object, const char* key);
const Json& objectIn(const Json& object, const char* key);

template <std::size_t Count>
std::array<float, Count> numbers(const Json& list)
{
    require(list.is_array() && list.size() == Count, "a list of numbers has the wrong length");
    std::array<float, Count> values{};
    for (std::size_t i = 0; i < Count; ++i)
        values[i] = number(list[i]);
    return values;
}

/// What an accessor's elements must be.
struct ElementType {
    const char* shape;
    int componentType;
};

/// The two chunks of a binary glTF file, which must outlive this. It reads nothing from outside the file.
class Glb {
public:
    explicit Glb(std::string_view bytes);

    const Json& json() const { return json_; }
    /// An entry of one of the top-level lists, such as "meshes".
    const Json& entry(const char* list, const Json& index) const;

    template <typename T>
    std::vector<T> elements(const Json& accessorIndex, ElementType type) const
    {
        const Run run = locate(accessorIndex, type, sizeof(T));
        std::vector<T> values(run.count);
        for (std::size_t i = 0; i < run.count; ++i)
            std::memcpy(&values[i], run.start + i * run.stride, sizeof(T));
        return values;
    }

private:
    struct Run {
        const char* start;
        std::size_t stride;
        std::size_t count;
    };

    Run locate(const Json& accessorIndex, ElementType type, std::size_t elementSize) const;

    Json json_;
    std::string_view binary_;
};

} // namespace ferrovane::engine
