#include "game/core/settings_file.h"

#include "game/core/user_files.h"

namespace ferrovane {

SettingsFile::SettingsFile() : KeyValueFile(userFileName(kSettingsSuffix)) {}

void SettingsFile::load()
{
    mayReplace_ = mayReplacePlayersFile(read(name()), name(), "settings file", "settings");
}

void SettingsFile::save() const
{
    if (mayReplace_)
        write(name());
}

std::optional<bool> SettingsFile::getSettingBool(std::string_view key) const
{
    const std::optional<int> value = getInt(key);
    return value ? std::optional(*value != 0) : std::nullopt;
}

} // namespace ferrovane
