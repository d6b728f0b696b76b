#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ferrovane {

/// The entries of a UTF-16 text file with a byte-order mark and one "key=value" a line. A line is split
/// at its first equals sign and nothing is trimmed. Every getter answers nothing for an absent key.
class KeyValueFile {
public:
    using Entries = std::map<std::u16string, std::u16string>;
    static constexpr std::size_t kLongestLine = 1024;

    /// The name is the file's own, or a folder such as "ptcl/" for readKeyValueFile and writeKeyValueFile.
    explicit KeyValueFile(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const Entries& entries() const { return entries_; }

    /// Merges a file into the entries; a key's last line wins. False when it cannot be opened, or not read to
    /// its end.
    bool read(std::string_view path, std::size_t longestLine = kLongestLine);
    /// Takes a "key=value" line; false for a line without an equals sign or without a key, which leaves the
    /// entries as they were.
    bool addLine(std::u16string_view line);
    /// Writes the entries in the order of their keys.
    bool write(std::string_view path) const;

    std::optional<std::u16string> getWideString(std::string_view key) const;
    std::optional<std::string> getString(std::string_view key) const;
    /// A value that does not begin with a number is 0.
    std::optional<int> getInt(std::string_view key) const;
    /// Read as atof does, and 0 where there is no number. An infinite or a NaN is left out, as if the
    /// key's line were not there.
    std::optional<float> getFloat(std::string_view key) const;
    /// "true" or "false" in any case; nothing for another word.
    std::optional<bool> getBool(std::string_view key) const;

    void setString(std::string_view key, std::string_view value);
    void setUInt(std::string_view key, unsigned value);
    void setFloat(std::string_view key, float value);
    void setBool(std::string_view key, bool value);

private:
    std::string name_;
    Entries entries_;
};

// These two go to `name`.cfg in the file's folder of the data root, and fail for a name that leads out of it.

bool readKeyValueFile(KeyValueFile& file, std::string_view name);
/// Unless forced, a file that exists is left as it is, and the answer is true.
bool writeKeyValueFile(const KeyValueFile& file, std::string_view name, bool force);

} // namespace ferrovane
