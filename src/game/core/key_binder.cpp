/*
 * Turns console commands into key bindings, and raw key events into the key and combination events
 * that those bindings answer. onCommand fills the binding table. onRawKeyDown and onRawKeyUp post
 * each raw event back to the host, either as a key event or, for a stored combination, as a
 * combination event with its index; messageOf finds the line for such an event. That index ties
 * comboKeys_ to the table's combos, and since comboKeys_ only grows, an index keeps its meaning.
 */
#include "game/core/key_binder.h"

#include "base/text.h"
#include "game/core/log.h"

#include <algorithm>
#include <utility>

namespace ferrovane {
namespace {

/// The keys of "lshift+a"; none when a part is empty or names no key.
std::vector<Key> parseCombo(std::string_view names)
{
    std::vector<Key> keys;
    for (const std::string_view name : splitTokens("+", names))
        if (const std::optional<Key> key = keyCodeOf(name))
            keys.push_back(*key);
    // "lshift+a" has one plus sign and so two parts. "lshift+" has two parts as well but yields
    // one key, and the whole combination is refused.
    const auto parts = std::ranges::count(names, '+') + 1;
    return std::ssize(keys) == parts ? keys : std::vector<Key>{};
}

std::optional<KeyBinding> bindingOf(const CommandArgs& args)
{
    // Arguments 0 and 1 are the command and the key. Argument 2, the line for going down, must be
    // there; argument 3, the one for coming up, may be missing.
    const std::optional<std::string_view> down = args.text(2);
    if (!down)
        return std::nullopt;
    return KeyBinding{std::string(*down), std::string(args.text(3).value_or(""))};
}

template <typename Id>
KeyBinding boundTo(const std::map<Id, KeyBinding>& bindings, Id id)
{
    const auto entry = bindings.find(id);
    return entry != bindings.end() ? entry->second : KeyBinding{};
}

bool contains(const std::vector<Key>& keys, Key key)
{
    // The search needs ascending keys, which storeCombo sees to before it keeps a combination.
    return std::ranges::binary_search(keys, key);
}

} // namespace

void KeyBindingTable::bind(Key key, KeyBinding binding)
{
    KeyBinding& bound = keys[key];
    // The "unbind" command comes through here with an empty binding, so it is logged too when the
    // key was in use.
    if (!bound.msgDown.empty() || !bound.msgUp.empty())
        logMessage(LogKind::KeyRebound, "Key already binded!!\nKEY:%i/%s, msg_down: %s->%s, msg_up: %s->%s",
                   static_cast<int>(key), std::string(nameOfKey(key)).c_str(), bound.msgDown.c_str(),
                   binding.msgDown.c_str(), bound.msgUp.c_str(), binding.msgUp.c_str());
    bound = std::move(binding);
}

std::vector<Key> KeyBindingTable::keysOfMessage(std::string_view msgDown, std::string_view msgUp) const
{
    std::vector<Key> found;
    for (const auto& [key, binding] : keys)
        if (binding.msgDown == msgDown && (msgUp.empty() || binding.msgUp == msgUp))
            found.push_back(key);
    return found;
}

std::string KeyBindingTable::messageOf(const HostEvent& event) const
{
    switch (event.type) {
    case HostEventType::KeyDown:
        return boundTo(keys, event.key()).msgDown;
    case HostEventType::KeyUp:
        return boundTo(keys, event.key()).msgUp;
    case HostEventType::ComboDown:
        return boundTo(combos, event.param).msgDown;
    case HostEventType::ComboUp:
        return boundTo(combos, event.param).msgUp;
    default:
        return {};
    }
}

void KeyBinder::registerKeyBinder()
{
    commands_.emplace(*this);
    listening_.emplace(*this, EventFilter{.rawInput = true, .keys = true, .widgets = true});
    for (const std::string_view command : {"bind", "unbind", "bind_combo"})
        commands_->bind(command);
    // A combination left active by an earlier registration must not turn a later key release into
    // a ComboUp.
    activeCombo_ = kNoCombo;
}

void KeyBinder::unregisterKeyBinder()
{
    // Only the registrations go; table_ and comboKeys_ keep their contents for the next
    // registerKeyBinder.
    commands_.reset();
    listening_.reset();
}

int KeyBinder::storeCombo(std::vector<Key> keys, KeyBinding binding)
{
    // Sorting makes "a+lshift" and "lshift+a" the same list, so the second finds the index of the
    // first and replaces its binding.
    std::ranges::sort(keys);
    // A list that is not found gives the size, which is the very index that push_back fills next.
    const auto index = static_cast<int>(std::ranges::find(comboKeys_, keys) - comboKeys_.begin());
    if (index == std::ssize(comboKeys_))
        comboKeys_.push_back(std::move(keys));
    table_.combos[index] = std::move(binding);
    return index;
}

bool KeyBinder::onCommand(const CommandArgs& args)
{
    const std::string_view command = args.text(0).value_or("");
    const std::string_view keyNames = args.text(1).value_or("");
    const std::optional<Key> key = keyCodeOf(keyNames);
    const std::optional<KeyBinding> binding = bindingOf(args);

    // False is answered only when a binding has no line for going down. A name that is no key
    // matches no branch and answers true, with nothing changed.
    if (command == "unbind" && key) {
        table_.bind(*key, {});
    } else if (command == "bind" && key) {
        if (!binding)
            return false;
        table_.bind(*key, *binding);
    } else if (const std::vector<Key> combo = parseCombo(keyNames);
               command == "bind_combo" && !combo.empty()) {
        if (!binding)
            return false;
        storeCombo(combo, *binding);
    }
    return true;
}

void KeyBinder::onEvent(const HostEvent& event)
{
    if (event.type == HostEventType::RawKeyDown)
        onRawKeyDown(event);
    else if (event.type == HostEventType::RawKeyUp)
        onRawKeyUp(event);
}

int KeyBinder::matchKeyCombo(Key newKey, const KeyboardState& keyboard) const
{
    const auto isHeld = [&keyboard](Key key) { return keyboard.keys[static_cast<std::size_t>(key)] == 1; };
    int best = kNoCombo;
    std::size_t longest = 0;
    for (int index = 0; index < std::ssize(comboKeys_); ++index) {
        const std::vector<Key>& combo = comboKeys_[index];
        // The new key must belong to the combination, or a further key pressed while it is held
        // would set it off again. With held combinations of 2, 3 and 3 keys at indexes 0 to 2, the
        // strict comparison takes 0, then 1, and stays at 1.
        if (combo.size() > longest && contains(combo, newKey) && std::ranges::all_of(combo, isHeld)) {
            longest = combo.size();
            best = index;
        }
    }
    return best;
}

void KeyBinder::onRawKeyDown(HostEvent event)
{
    const KeyboardState& keyboard = host().input().keyboardState();
    const int combo = keyboard.downCount > 1 ? matchKeyCombo(event.key(), keyboard) : kNoCombo;
    // The copy is posted under a type that is not raw, which onEvent passes over, so the event is
    // not translated twice.
    event.type = HostEventType::KeyDown;
    if (combo != kNoCombo) {
        event.type = HostEventType::ComboDown;
        event.param = activeCombo_ = combo;
    }
    hostEngine().postEvent(event);
}

void KeyBinder::onRawKeyUp(HostEvent event)
{
    event.type = HostEventType::KeyUp;
    // The first of its keys to come up ends the combination. The exchange clears it at once, so
    // the keys still down come up later as plain KeyUp events.
    if (activeCombo_ != kNoCombo && contains(comboKeys_[activeCombo_], event.key())) {
        event.type = HostEventType::ComboUp;
        event.param = std::exchange(activeCombo_, kNoCombo);
    }
    hostEngine().postEvent(event);
}

} // namespace ferrovane
