/*
 * Wraps the nodes of a toml++ document in values that check their own type and report errors with
 * file, line and key. A text enters through parse, which wraps the top table; find, members and
 * items then hand out wrapped children that share ownership of the whole document. The typed
 * readers call expect before they touch the node, and expect leads through fail and place to a
 * PackError. Nothing is changed after parsing, so copies of a value can share one node.
 */
#include "packer/toml_value.h"

#include "packer/source_files.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ferrovane::packer {

// A node together with the document that owns it. The reference points into the tree, so a Node
// must never be made without the shared pointer that keeps that tree in memory.
struct TomlValue::Node {
    std::shared_ptr<const toml::table> document;
    const toml::node& value;

    std::shared_ptr<const Node> child(const toml::node& inner) const
    {
        return std::make_shared<const Node>(Node{document, inner});
    }
};

namespace {

/// The line without the blanks round it.
std::string_view trimmed(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string_view::npos ? ""
                                           : line.substr(start, line.find_last_not_of(" \t") - start + 1);
}

/// The library garbles a quoted key in its message on a table or key given twice, so that message is written
/// anew from the line itself.
std::string describe(const toml::parse_error& error, std::string_view text)
{
    const std::string description(error.description());
    const std::vector<std::string_view> lines = splitLines(text);
    const std::size_t line = error.source().begin.line;
    // Lines count from 1, and the number is checked before it serves as an index. Other messages
    // pass unchanged.
    if (description.find("cannot redefine existing") == std::string::npos || line < 1 || line > lines.size())
        return description;
    const std::string_view written = trimmed(lines[line - 1]);
    if (!written.starts_with('['))
        return fmt::format("'{}' is already given above in its table: a key is given once",
                           trimmed(written.substr(0, written.find('='))));
    // Cutting after the last bracket drops what follows the header: "[skies] # dusk" is sought as
    // "[skies]". The closing bracket stays in, so "[sky]" does not match an earlier "[skyline]".
    const std::string_view header = written.substr(0, written.rfind(']') + 1);
    const auto first = std::ranges::find_if(
        lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(line) - 1,
        [header](std::string_view earlier) { return trimmed(earlier).starts_with(header); });
    // The earlier definition may be written in another way, such as an inline table, and then no
    // line can be named.
    if (first == lines.begin() + static_cast<std::ptrdiff_t>(line) - 1)
        return fmt::format("the table {} is already defined above: a table is written once", header);
    return fmt::format("the table {} already stands at line {}: a table is written once", header,
                       first - lines.begin() + 1);
}

} // namespace

TomlValue TomlValue::load(const std::filesystem::path& file)
{
    return parse(readText(file), file);
}

TomlValue TomlValue::parse(std::string_view text, const std::filesystem::path& file)
{
    try {
        const auto document = std::make_shared<const toml::table>(toml::parse(text, file.string()));
        // The first node refers to the document's own top table, which stands under no key.
        return {std::make_shared<const Node>(Node{document, *document}), {}};
    } catch (const toml::parse_error& error) {
        throw PackError({file, static_cast<int>(error.source().begin.line)}, describe(error, text));
    }
}

SourcePlace TomlValue::place() const
{
    // The path is kept once for the document and may be null, while the line comes from the value
    // itself.
    const toml::source_path_ptr& file = node_->document->source().path;
    return {file ? *file : std::string(), static_cast<int>(node_->value.source().begin.line)};
}

void TomlValue::fail(std::string_view reason) const
{
    throw PackError(place(), reason);
}

// Returns only if the condition holds, so callers may dereference the typed node straight after
// it. The wording completes a sentence: "'width' must be a number".
void TomlValue::expect(bool holds, std::string_view what) const
{
    if (!holds)
        fail(fmt::format("'{}' must be {}", key_, what));
}

bool TomlValue::isTable() const
{
    return node_->value.is_table();
}

bool TomlValue::isArray() const
{
    return node_->value.is_array();
}

bool TomlValue::isText() const
{
    return node_->value.is_string();
}

bool TomlValue::isNumber() const
{
    return node_->value.is_number();
}

std::string TomlValue::text() const
{
    expect(isText(), "a text in quotes");
    return node_->value.as_string()->get();
}

bool TomlValue::boolean() const
{
    expect(node_->value.is_boolean(), "true or false");
    return node_->value.as_boolean()->get();
}

// Accepts whole numbers and fractions alike. NaN is refused as no number, while infinity gets as
// far as the range check and fails there.
float TomlValue::number(float lowest, float highest) const
{
    // A whole number longer than a double holds exactly is still a number, and the range then says so.
    const std::optional<double> written = node_->value.is_integer()
                                              ? static_cast<double>(node_->value.as_integer()->get())
                                              : node_->value.value<double>();
    expect(isNumber() && written && !std::isnan(*written), "a number");
    // A float would take a huge number for infinity, which every range leaves out.
    const auto value = static_cast<float>(*written);
    if (std::abs(*written) <= kAnyNumber && value >= lowest && value <= highest)
        return value;
    // The message names only the bounds that the caller set: number(0) on a width of -2 says
    // "'width' must be at least 0".
    if (highest == kAnyNumber && lowest != -kAnyNumber)
        fail(fmt::format("'{}' must be at least {}", key_, lowest));
    if (lowest == -kAnyNumber && highest != kAnyNumber)
        fail(fmt::format("'{}' must be at most {}", key_, highest));
    fail(fmt::format("'{}' must be from {} to {}", key_, lowest, highest));
}

// Goes by how the value is written, so 2.0 is refused. The range is checked in 64 bits before
// narrowing: 3000000000 is reported as too large instead of wrapping round.
int TomlValue::integer(int lowest, int highest) const
{
    expect(node_->value.is_integer(), "a whole number");
    const std::int64_t value = node_->value.as_integer()->get();
    expect(value >= lowest, fmt::format("at least {}", lowest));
    expect(value <= highest, fmt::format("at most {}", highest));
    return static_cast<int>(value);
}

// The order of the words is part of the caller's contract: for {"left", "right"} the text "right"
// gives 1.
std::size_t TomlValue::choice(std::initializer_list<std::string_view> words) const
{
    const auto word = std::ranges::find(words, text());
    expect(word != words.end(), fmt::format("one of: {}", fmt::join(words, ", ")));
    return word - words.begin();
}

Colour32 TomlValue::colour() const
{
    std::string digits = text();
    if (digits.size() == std::string_view("#rrggbb").size())
        digits += "ff";
    std::uint32_t word = 0;
    // Taken after the alpha digits are appended, because growing the string may move its buffer.
    const char* end = digits.data() + digits.size();
    // The length is tested first, so an empty text is never indexed. The number must end exactly
    // at the last digit: "#80a0fg" stops at the "g" and is refused.
    expect(digits.size() == std::string_view("#rrggbbaa").size() && digits[0] == '#' &&
               std::from_chars(digits.data() + 1, end, word, 16).ptr == end,
           "a colour such as \"#80a0ff\"");
    // "#80a0ff" has become the word 0x80a0ffff, with red in its highest byte. The fields are
    // therefore taken over from last to first.
    const Colour32 reversed = Colour32::fromWord(word);
    return {reversed.alpha, reversed.blue, reversed.green, reversed.red};
}

std::vector<TomlValue> TomlValue::items() const
{
    expect(isArray(), "an array");
    std::vector<TomlValue> all;
    // An item has no key of its own and borrows the array's for messages, but its line is its own.
    for (const toml::node& item : *node_->value.as_array())
        all.push_back({node_->child(item), key_});
    return all;
}

std::vector<TomlValue> TomlValue::items(std::size_t count) const
{
    std::vector<TomlValue> all = items();
    expect(all.size() == count, fmt::format("an array of {} values", count));
    return all;
}

Vec2 TomlValue::vec2() const
{
    const auto all = items(2);
    return {all[0].number(), all[1].number()};
}

Vec3 TomlValue::vec3() const
{
    const auto all = items(3);
    return {all[0].number(), all[1].number(), all[2].number()};
}

void TomlValue::allowKeys(std::initializer_list<std::string_view> keys) const
{
    for (const TomlValue& member : members())
        if (std::ranges::find(keys, member.key()) == keys.end())
            member.fail(fmt::format("unknown key '{}'; known here: {}", member.key(), fmt::join(keys, ", ")));
}

// A missing key gives nullopt, but asking a value that is no table throws. The key is taken
// literally, so a dot in it does not lead into an inner table.
std::optional<TomlValue> TomlValue::find(std::string_view key) const
{
    expect(isTable(), "a table");
    const toml::node* member = node_->value.as_table()->get(key);
    if (!member)
        return std::nullopt;
    return TomlValue(node_->child(*member), std::string(key));
}

TomlValue TomlValue::operator[](std::string_view key) const
{
    const std::optional<TomlValue> member = find(key);
    // The missing key has no line, so the error points at the table that should hold it.
    if (!member)
        fail(fmt::format("'{}' is missing", key));
    return *member;
}

std::vector<TomlValue> TomlValue::members() const
{
    expect(isTable(), "a table");
    std::vector<TomlValue> all;
    for (const auto& [name, member] : *node_->value.as_table())
        all.push_back({node_->child(member), std::string(name.str())});
    std::ranges::stable_sort(all, [](const TomlValue& a, const TomlValue& b) {
        return a.node_->value.source().begin < b.node_->value.source().begin;
    });
    return all;
}

// The default stands in only for a missing key; one that is present with the wrong type still
// throws. The same goes for the three readers below.
std::string TomlValue::textOr(std::string_view key, std::string_view otherwise) const
{
    const auto member = find(key);
    return member ? member->text() : std::string(otherwise);
}

bool TomlValue::booleanOr(std::string_view key, bool otherwise) const
{
    const auto member = find(key);
    return member ? member->boolean() : otherwise;
}

// The range applies to a written value only; the default is returned unchecked.
float TomlValue::numberOr(std::string_view key, float otherwise, float lowest, float highest) const
{
    const auto member = find(key);
    return member ? member->number(lowest, highest) : otherwise;
}

std::vector<TomlValue> TomlValue::itemsOrNone(std::string_view key) const
{
    const auto member = find(key);
    return member ? member->items() : std::vector<TomlValue>{};
}

} // namespace ferrovane::packer
