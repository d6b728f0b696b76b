#pragma once

#include "base/colour.h"
#include "packer/pack_error.h"

#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace ferrovane::packer {

/// A value of a TOML source: a table, an array or a single thing. Asking it for what it is not throws a
/// PackError with its file, line and key. It is cheap to copy, and keeps its document alive.
class TomlValue {
public:
    static constexpr float kAnyNumber = std::numeric_limits<float>::max();

    /// The top table of a file.
    static TomlValue load(const std::filesystem::path& file);
    /// The same for a text; the file only names it in errors.
    static TomlValue parse(std::string_view text, const std::filesystem::path& file);

    /// The key that it stands under; for an item, its array's.
    const std::string& key() const { return key_; }
    SourcePlace place() const;
    /// Throws a PackError at this value's line.
    [[noreturn]] void fail(std::string_view reason) const;

    bool isTable() const;
    bool isArray() const;
    bool isText() const;
    bool isNumber() const;

    std::string text() const;
    bool boolean() const;
    /// Written with or without a point, and finite.
    float number(float lowest = -kAnyNumber, float highest = kAnyNumber) const;
    int integer(int lowest = std::numeric_limits<int>::min(),
                int highest = std::numeric_limits<int>::max()) const;
    /// The position of its text among the words.
    std::size_t choice(std::initializer_list<std::string_view> words) const;
    /// "#rrggbb" or "#rrggbbaa".
    Colour32 colour() const;

    // Arrays.
    std::vector<TomlValue> items() const;
    /// Refuses any other number of items.
    std::vector<TomlValue> items(std::size_t count) const;
    Vec2 vec2() const;
    Vec3 vec3() const;

    // Tables.
    /// Refuses every other key: a misspelt one would otherwise pass unnoticed.
    void allowKeys(std::initializer_list<std::string_view> keys) const;
    std::optional<TomlValue> find(std::string_view key) const;
    /// A key that must be there.
    TomlValue operator[](std::string_view key) const;
    /// Its values in the order in which they were written; each knows its `key`.
    std::vector<TomlValue> members() const;

    // Keys of a table that may be left out.
    std::string textOr(std::string_view key, std::string_view otherwise) const;
    bool booleanOr(std::string_view key, bool otherwise) const;
    float numberOr(std::string_view key, float otherwise, float lowest = -kAnyNumber,
                   float highest = kAnyNumber) const;
    std::vector<TomlValue> itemsOrNone(std::string_view key) const;

private:
    struct Node; // keeps the parser's header out of this one

    TomlValue(std::shared_ptr<const Node> node, std::string key)
        : node_(std::move(node)), key_(std::move(key))
    {
    }
    void expect(bool holds, std::string_view what) const;

    std::shared_ptr<const Node> node_;
    std::string key_;
};

} // namespace ferrovane::packer
