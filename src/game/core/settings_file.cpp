#include "game/core/settings_file.h"

#include "game/core/file.h"
#include "game/core/user_files.h"

namespace ferrovane {

SettingsFile::SettingsFile() : KeyValueFile(userFileName(kSettingsSuffix)) {}

void SettingsFile::load()
{
    TextFault fault = TextFault::None;
    {
        const File file(name());
        if (!file) {
            mayReplace_ = mayReplacePlayersFile(false, name(), "settings file", "settings");
            return;
        }
        // Whatever it was saved in, every line that can be read is; one that cannot be is kept in the copy.
        TextLines lines = file.textLines(kLongestLine);
        while (const auto line = lines.next())
            if (!line->empty() && !addLine(*line))
                lines.markMalformed();
        fault = lines.fault();
    }
    mayReplace_ = fault == TextFault::None ||
                  setAsideDamagedFile(name(), "settings file", describeTextFault(fault), "settings");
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
