#pragma once

#include "game/core/registrations.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane {

/// The console lines that a key or a combination runs. An empty one does nothing.
struct KeyBinding {
    std::string msgDown;
    std::string msgUp;
};

struct KeyBindingTable {
    std::map<Key, KeyBinding> keys;
    /// By the combination's index.
    std::map<int, KeyBinding> combos;

    /// Warns when the key was in use.
    void bind(Key key, KeyBinding binding);
    /// Does not warn.
    void unbindKey(Key key) { keys[key] = {}; }
    /// The keys with these messages, in the order of their codes. An empty msgUp matches any.
    std::vector<Key> keysOfMessage(std::string_view msgDown, std::string_view msgUp) const;
    /// What a key or combination event is to run; empty for nothing.
    std::string messageOf(const HostEvent& event) const;
};

/// Keeps the bindings that "bind", "unbind" and "bind_combo" make, and turns the host's raw key events into
/// key and combination events.
class KeyBinder final : public CommandHandler, public EventListener {
public:
    void registerKeyBinder();
    void unregisterKeyBinder();

    KeyBindingTable& table() { return table_; }

    /// Answers the combination's index, which is the same for the same keys in any order.
    int storeCombo(std::vector<Key> keys, KeyBinding binding);

    bool onCommand(const CommandArgs& args) override;
    void onEvent(const HostEvent& event) override;

private:
    static constexpr int kNoCombo = -1;

    /// The longest combination that the new key completes; of several, the oldest.
    int matchKeyCombo(Key newKey, const KeyboardState& keyboard) const;
    void onRawKeyDown(HostEvent event);
    void onRawKeyUp(HostEvent event);

    KeyBindingTable table_;
    /// Each in the order of its codes.
    std::vector<std::vector<Key>> comboKeys_;
    int activeCombo_ = kNoCombo;
    std::optional<CommandRegistration> commands_;
    std::optional<ListenerRegistration> listening_;
};

} // namespace ferrovane
