/*
 * Splits a binary glTF file into its JSON and its binary chunk, and finds the elements of an
 * accessor within the latter. Parsing works by taking pieces off the front of a view, each checked
 * against what is left. locate follows an accessor to its buffer view and checks the whole run, so
 * that elements can copy without further checks. The views point into the caller's bytes.
 */
#include "engine/scene/glb.h"

#include <cmath>
#include <cstdint>

namespace ferrovane::engine {
namespace {

constexpr std::uint32_t kVersion = 2;

std::string_view take(std::string_view& bytes, std::size_t size)
{
    require(size <= bytes.size(), "it is cut short");
    const std::string_view taken = bytes.substr(0, size);
    bytes.remove_prefix(size);
    return taken;
}

std::uint32_t takeWord(std::string_view& bytes)
{
    std::uint32_t word = 0;
    // Copied rather than read through a cast pointer, since the bytes may not be aligned for a
    // word.
    std::memcpy(&word, take(bytes, sizeof word).data(), sizeof word);
    return word;
}

std::string_view takeChunk(std::string_view& bytes, std::string_view type)
{
    // The size stands before the type and counts only the contents, so these three have to be
    // taken in this order.
    const std::uint32_t size = takeWord(bytes);
    require(take(bytes, type.size()) == type, "its chunks are not those of binary glTF");
    return take(bytes, size);
}

const Json& memberOr(const Json& object, const char* key, const Json& empty)
{
    const auto found = object.find(key);
    if (found == object.end())
        return empty;
    // The empty value serves both as the default and as the sample of the type wanted. A member
    // that is present with another type throws instead of counting as absent.
    if (found->type() != empty.type())
        throw std::runtime_error(std::string("'") + key + "' is not an " + empty.type_name());
    return *found;
}

std::size_t sizeIn(const Json& object, const char* key, std::size_t absent)
{
    // The check has to come first: indexing a const object by a key it lacks is undefined.
    return object.contains(key) ? wholeNumber(object[key], 0, INT32_MAX) : absent;
}

} // namespace

std::int64_t wholeNumber(const Json& value, std::int64_t least, std::int64_t most)
{
    // A number written as 1.0 is refused too, since it parses as floating point.
    require(value.is_number_integer(), "a whole number is missing");
    const auto whole = value.get<std::int64_t>();
    require(whole >= least && whole <= most, "a number or an index is out of range");
    return whole;
}

float number(const Json& value)
{
    constexpr double kLargest = 1e9;
    require(value.is_number(), "a number is missing");
    // Checked as a double, before narrowing to float could lose the true size.
    require(std::abs(value.get<double>()) <= kLargest, "a number is too large");
    return value.get<float>();
}

std::size_t indexBelow(const Json& value, std::size_t size)
{
    // A list of 3 allows 0 to 2. For an empty list the upper limit is -1, so every index is
    // refused.
    return wholeNumber(value, 0, static_cast<std::int64_t>(size) - 1);
}

const Json& listIn(const Json& object, const char* key)
{
    // Static, because a reference to it may be returned.
    static const Json kEmpty = Json::array();
    return memberOr(object, key, kEmpty);
}

const Json& objectIn(const Json& object, const char* key)
{
    static const Json kEmpty = Json::object();
    return memberOr(object, key, kEmpty);
}

Glb::Glb(std::string_view bytes)
{
    // Kept before anything is taken, because the size stated in the header counts the header as
    // well.
    const std::size_t fileSize = bytes.size();
    require(take(bytes, 4) == "glTF" && takeWord(bytes) == kVersion, "it is not binary glTF 2.0");
    const std::uint32_t statedSize = takeWord(bytes);
    require(statedSize <= fileSize, "it is cut short");
    require(statedSize == fileSize, "it is longer than its header says");

    // Without exceptions, malformed text gives a discarded value, which is not an object and so
    // fails the next check.
    json_ = Json::parse(takeChunk(bytes, "JSON"), nullptr, false);
    require(json_.is_object(), "its JSON is malformed");
    // The binary chunk may be absent. Its type needs the explicit length 4, as a plain C string
    // would end before the zero byte.
    if (!bytes.empty())
        binary_ = takeChunk(bytes, {"BIN\0", 4});
}

const Json& Glb::entry(const char* list, const Json& index) const
{
    const Json& entries = listIn(json_, list);
    return entries[indexBelow(index, entries.size())];
}

Glb::Run Glb::locate(const Json& accessorIndex, ElementType type, std::size_t elementSize) const
{
    const Json& accessor = entry("accessors", accessorIndex);
    // The shape is compared as text: comparing a value with a C string first makes a value of the string, in
    // a comparison that may not throw, so memory running out there would end the game on the spot.
    const Json& shape = accessor.at("type");
    require(shape.is_string() && shape.get_ref<const std::string&>() == type.shape &&
                accessor.at("componentType") == type.componentType,
            "a mesh's data is of the wrong type");
    const Json& view = entry("bufferViews", accessor.at("bufferView"));
    require(!entry("buffers", view.at("buffer")).contains("uri"), "a buffer lies outside the file");

    std::string_view bytes = binary_;
    // The first and third take only move the start forward, by the view's offset and then the
    // accessor's. The second cuts the bytes down to the view, so a run cannot reach into its
    // neighbour.
    take(bytes, sizeIn(view, "byteOffset", 0));
    bytes = take(bytes, sizeIn(view, "byteLength", 0));
    take(bytes, sizeIn(accessor, "byteOffset", 0));

    const Run run{bytes.data(), sizeIn(view, "byteStride", elementSize), sizeIn(accessor, "count", 0)};
    // The last element needs its own size, not a full stride: 3 elements of 12 bytes at stride 16
    // need 2 * 16 + 12 = 44 bytes. Testing the count first keeps count - 1 from wrapping.
    require(run.count > 0 && run.stride >= elementSize &&
                (run.count - 1) * run.stride + elementSize <= bytes.size(),
            "a mesh's data does not fit its buffer");
    return run;
}

} // namespace ferrovane::engine
