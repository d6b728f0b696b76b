#pragma once

#include "game/core/key_value_file.h"

namespace ferrovane {

/// The player's settings. They change in memory and reach the disk only with save. Numbers and flags are
/// both kept as whole numbers.
class SettingsFile : private KeyValueFile {
public:
    SettingsFile();

    using KeyValueFile::getWideString;
    using KeyValueFile::name;

    /// A missing file leaves every key absent. A damaged one gives what can be read of it, and is copied
    /// aside before it may be replaced.
    void load();
    /// A file that was there and could not be opened is not replaced.
    void save() const;

    std::optional<std::string> getSettingString(std::string_view key) const { return getString(key); }
    std::optional<int> getSettingInt(std::string_view key) const { return getInt(key); }
    std::optional<bool> getSettingBool(std::string_view key) const;

    void setSettingString(std::string_view key, std::string_view value) { setString(key, value); }
    void setSettingInt(std::string_view key, int value) { setString(key, std::to_string(value)); }

private:
    bool mayReplace_ = false;
};

} // namespace ferrovane
