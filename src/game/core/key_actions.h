#pragma once

#include "host/keys.h"

#include <array>
#include <string_view>

namespace ferrovane {

struct KeyBindingTable;
class SettingsFile;

/// Something that the player chooses a key for: the console lines for its going down and coming up.
struct KeyAction {
    std::string_view press;
    std::string_view release;
};

/// In the order of the rows of the controls screen.
inline constexpr std::array<KeyAction, 14> kKeyActions{{
    {"step_forward_down", "step_forward_up"},
    {"step_backward_down", "step_backward_up"},
    {"step_left_down", "step_left_up"},
    {"step_right_down", "step_right_up"},
    {"rot_left_down", "rot_left_up"},
    {"rot_right_down", "rot_right_up"},
    {"step_higher_down", "step_higher_up"},
    {"step_lower_down", "step_lower_up"},
    {"step_in_down", "step_in_up"},
    {"step_out_down", "step_out_up"},
    {"elev_higher_down", "elev_higher_up"},
    {"elev_lower_down", "elev_lower_up"},
    {"huds_toggle", ""},
    {"map_on", "map_off"},
}};

/// Keeps the actions' bindings and the settings in step. An action without a key is bound to Key::Error.
class KeyActions {
public:
    KeyActions(KeyBindingTable& table, SettingsFile& settings) : table_(table), settings_(settings) {}

    /// Moves each action for which the settings name a key from the key script's choice to that key.
    void bindActionsFromSettings();
    void bindAction(const KeyAction& action, Key key);
    void unbindKey(Key key);
    /// Of several keys, the one with the lowest code.
    Key keyForAction(const KeyAction& action) const;

private:
    KeyBindingTable& table_;
    SettingsFile& settings_;
};

} // namespace ferrovane
