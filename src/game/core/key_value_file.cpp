/*
 * Loads, holds and saves "key=value" text as UTF-16 entries, while callers mostly use narrow
 * strings. The typed getters all end in getWideString and the setters in setString, so both sides
 * widen a key in the same way. Reading merges into the entries that are there; writing puts out
 * the whole map. readKeyValueFile and writeKeyValueFile check the name and build the path under
 * the data root.
 */
#include "game/core/key_value_file.h"

#include "base/format.h"
#include "base/path.h"
#include "base/text.h"
#include "game/core/file.h"

#include <array>
#include <cmath>
#include <vector>

namespace ferrovane {
namespace {

// The mark of little-endian UTF-16.
constexpr std::array kByteOrderMark{std::byte{0xFF}, std::byte{0xFE}};

std::string pathOf(const KeyValueFile& file, std::string_view name)
{
    // A file named "ptcl/" and the name "smoke" give "ptcl/smoke.cfg" below the data root.
    return dataRoot() + file.name() + std::string(name) + ".cfg";
}

} // namespace

bool KeyValueFile::read(std::string_view path, std::size_t longestLine)
{
    File file(path);
    if (!file)
        return false;

    // Steps over the byte-order mark without comparing it; left in place, it would become part of
    // the first key.
    std::array<std::byte, kByteOrderMark.size()> unchecked{};
    file->read(unchecked);
    // Lines that addLine refuses are passed over, and those taken before a read fault stay in the
    // entries.
    while (const auto line = file.readLineWide(longestLine + 1))
        addLine(*line);
    // Lines stop coming at a failed read too (a bad disk); then what the rest held is not known.
    return file->eof();
}

bool KeyValueFile::addLine(std::u16string_view line)
{
    const std::size_t split = line.find(u'=');
    if (split == std::u16string_view::npos || split == 0)
        return false;
    // "a=b=c" gives the key "a" and the value "b=c"; "a=" gives an empty value.
    entries_[std::u16string(line.substr(0, split))] = line.substr(split + 1);
    return true;
}

bool KeyValueFile::write(std::string_view path) const
{
    // All is made before the draft is opened: a fault on the way leaves the old file as it was.
    std::vector<std::u16string> lines;
    lines.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        lines.push_back(std::u16string(key).append(u"=").append(value));

    File file(path, FileMode::Write);
    if (!file)
        return false;
    file->write(kByteOrderMark);
    bool whole = true;
    // The first line that fails ends the loop and makes the answer false.
    for (auto line = lines.begin(); whole && line != lines.end(); ++line)
        whole = file->writeLineWide(*line);
    file.commit(); // a write that failed is said there, and keeps the old file
    return whole;
}

std::optional<std::u16string> KeyValueFile::getWideString(std::string_view key) const
{
    const auto entry = entries_.find(widenString(key));
    return entry != entries_.end() ? std::optional(entry->second) : std::nullopt;
}

std::optional<std::string> KeyValueFile::getString(std::string_view key) const
{
    const auto value = getWideString(key);
    return value ? std::optional(narrowString(*value)) : std::nullopt;
}

std::optional<int> KeyValueFile::getInt(std::string_view key) const
{
    const auto value = getString(key);
    return value ? std::optional(parseLeadingInt(*value)) : std::nullopt;
}

std::optional<float> KeyValueFile::getFloat(std::string_view key) const
{
    const auto value = getString(key);
    if (!value)
        return std::nullopt;
    const float number = parseLeadingFloat(*value);
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<bool> KeyValueFile::getBool(std::string_view key) const
{
    const std::string word = lowerString(getString(key).value_or(""));
    // An absent key arrives here as an empty word and so answers nothing as well.
    if (word != "true" && word != "false")
        return std::nullopt;
    return word == "true";
}

void KeyValueFile::setString(std::string_view key, std::string_view value)
{
    entries_[widenString(key)] = widenString(value);
}

void KeyValueFile::setUInt(std::string_view key, unsigned value)
{
    setString(key, formatString("%u", value));
}

void KeyValueFile::setFloat(std::string_view key, float value)
{
    // Six decimals are kept: 0.0000001 is written as "0.000000" and reads back as 0.
    setString(key, formatString("%.6f", value));
}

void KeyValueFile::setBool(std::string_view key, bool value)
{
    setString(key, value ? "true" : "false");
}

bool readKeyValueFile(KeyValueFile& file, std::string_view name)
{
    return staysInsideFolder(name) && file.read(pathOf(file, name));
}

bool writeKeyValueFile(const KeyValueFile& file, std::string_view name, bool force)
{
    if (!staysInsideFolder(name))
        return false;
    const std::string path = pathOf(file, name);
    // The test comes before the write, so without force an existing file answers true and is never
    // opened for writing.
    return (!force && fileExists(path)) || file.write(path);
}

} // namespace ferrovane
