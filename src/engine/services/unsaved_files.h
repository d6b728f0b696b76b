#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace ferrovane::engine {

/// Which of the player's files the running game has yet to save. A run that fails names them in its last
/// words, also when memory has run out: what the record holds is in place from the game's start, and nothing
/// that it does allocates.
class UnsavedFiles {
public:
    /// A game starts, and none of these files is saved yet. The names of the settings and the scores bear the
    /// account's, which the game asks for itself: those two count once the game has read them (see reading).
    void expect(std::span<const std::string> names) noexcept;
    /// The game reads one of its files by that name. A settings or scores file takes the place of the one
    /// expected with the same ending.
    void reading(std::string_view name) noexcept;
    /// A draft of one of them is open for writing; any other file is none of the record's business.
    void drafting(const void* draft, std::string_view name) noexcept;
    /// The draft took its file's place.
    void saved(const void* draft) noexcept;
    /// Whether a game has started, and so whether the list tells anything.
    bool hasStarted() const noexcept { return count_ > 0; }
    /// "a, b and c", cut short to the buffer's room; empty when every one is saved or no game started.
    std::string_view list(std::span<char> buffer) const noexcept;

private:
    static constexpr std::size_t kLongestName = 256;

    struct File {
        std::array<char, kLongestName> name{};
        std::size_t length = 0;
        const void* draft = nullptr;
        bool isSaved = false;
        /// Not yet read by that name, so not yet the game's to save.
        bool isGuessed = false;
    };
    std::array<File, 4> files_{};
    std::size_t count_ = 0;
};

/// The record of the game that this process runs.
UnsavedFiles& unsavedFiles();

} // namespace ferrovane::engine
