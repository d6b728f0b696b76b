/*
 * Carries the player's key choices from the settings to the host as "bind" console commands, and
 * finds in the binding table which key an action has now.
 */
#include "game/core/key_actions.h"

#include "base/format.h"
#include "game/core/key_binder.h"
#include "game/core/settings_file.h"

namespace ferrovane {

void KeyActions::bindActionsFromSettings()
{
    for (const KeyAction& action : kKeyActions) {
        const std::optional<Key> key = keyCodeOf(settings_.getSettingString(action.press).value_or(""));
        if (!key)
            continue;
        // Looked up before the new binding is made; afterwards the list could hold the new key,
        // and that one might be freed instead.
        if (const std::vector<Key> held = table_.keysOfMessage(action.press, action.release); !held.empty())
            unbindKey(held.front());
        bindAction(action, *key);
    }
}

void KeyActions::bindAction(const KeyAction& action, Key key)
{
    const std::string name(nameOfKey(key));
    hostEngine().execute(formatString(R"(bind "%s" "%s" "%s")", name.c_str(),
                                      std::string(action.press).c_str(),
                                      std::string(action.release).c_str()));
    settings_.setSettingString(action.press, name);
    // An action such as "huds_toggle" has no release line, which would otherwise become a setting
    // without a name.
    if (!action.release.empty())
        settings_.setSettingString(action.release, name);
}

void KeyActions::unbindKey(Key key)
{
    // The settings keep the key's name, so a later bindActionsFromSettings binds it again.
    table_.unbindKey(key);
}

Key KeyActions::keyForAction(const KeyAction& action) const
{
    const std::vector<Key> keys = table_.keysOfMessage(action.press, action.release);
    return keys.empty() ? Key::Error : keys.front();
}

} // namespace ferrovane
