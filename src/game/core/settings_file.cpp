#include "game/core/settings_file.h"

#include "game/core/file.h"
#include "game/core/user_files.h"

namespace ferrovane {

SettingsFile::SettingsFile() : KeyValueFile(accountFileName(kSettingsSuffix)) {}

void SettingsFile::load()
{
    if (name().empty())
        return; // the account's name is not known: the defaults, and nothing saved
    TextFault fault = TextFault::None;
    {
        const File file(name());
        if (!file) {
            mayReplace_ = mayReplacePlayersFile(false, name(), "settings file", "settings");
            return;
        }
        // Whatever it was saved in, every line that can be read is; what is no text is kept in the copy. A
        // line that is no setting, such as a note of the player's, is passed over.
        TextLines lines = file.textLines(kLongestLine);
        while (const auto line = lines.next())
            addLine(*line);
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
