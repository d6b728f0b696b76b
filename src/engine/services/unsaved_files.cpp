/*
 * Records in fixed arrays which of a game's files still await saving. A file's entry is set up by
 * expect, may get its real name from reading, is tied to a draft's address by drafting and is
 * ticked off by saved. That order matters: saved knows nothing but the address, so a draft that
 * was not announced leaves its file in the list.
 */
#include "engine/services/unsaved_files.h"

#include "base/player_files.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

bool hasAccountsName(std::string_view name)
{
    return name.ends_with(kSettingsSuffix) || name.ends_with(kScoresSuffix);
}

} // namespace

void UnsavedFiles::expect(std::span<const std::string> names) noexcept
{
    // Names beyond the array's four places are dropped, and a name longer than its array is cut.
    count_ = std::min(names.size(), files_.size());
    for (std::size_t i = 0; i < count_; ++i) {
        File& file = files_[i];
        file = {};
        file.length = std::min(names[i].size(), kLongestName);
        std::copy_n(names[i].data(), file.length, file.name.data());
        file.isGuessed = hasAccountsName(names[i]);
    }
}

void UnsavedFiles::reading(std::string_view name) noexcept
{
    for (const std::string_view suffix : {kSettingsSuffix, kScoresSuffix}) {
        // A name too long for the array is passed over, not cut, and its entry then stays guessed
        // and out of the list.
        if (!name.ends_with(suffix) || name.size() > kLongestName)
            continue;
        for (std::size_t i = 0; i < count_; ++i) {
            File& file = files_[i];
            if (!file.isGuessed || !std::string_view(file.name.data(), file.length).ends_with(suffix))
                continue;
            file.length = name.size();
            std::copy_n(name.data(), file.length, file.name.data());
            file.isGuessed = false;
        }
    }
}

void UnsavedFiles::drafting(const void* draft, std::string_view name) noexcept
{
    for (std::size_t i = 0; i < count_; ++i) {
        File& file = files_[i];
        if (file.draft == draft)
            file.draft = nullptr; // an earlier draft that was thrown away, whose memory this one took
        if (std::string_view(file.name.data(), file.length) == name)
            file.draft = draft;
    }
}

void UnsavedFiles::saved(const void* draft) noexcept
{
    // A file with no open draft holds null, so without the check a null draft would mark all of
    // those as saved.
    for (std::size_t i = 0; i < count_; ++i)
        if (File& file = files_[i]; draft && file.draft == draft) {
            file.draft = nullptr;
            file.isSaved = true;
        }
}

std::string_view UnsavedFiles::list(std::span<char> buffer) const noexcept
{
    std::size_t length = 0;
    const auto append = [&](std::string_view text) {
        // The length never exceeds the buffer's size, so this subtraction cannot wrap; once the
        // buffer is full, nothing more is copied.
        const std::size_t room = std::min(text.size(), buffer.size() - length);
        std::copy_n(text.data(), room, buffer.data() + length);
        length += room;
    };
    const auto isUnsaved = [](const File& file) { return !file.isSaved && !file.isGuessed; };
    const std::size_t unsaved = std::ranges::count_if(files_.begin(), files_.begin() + count_, isUnsaved);
    std::size_t said = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const File& file = files_[i];
        if (!isUnsaved(file))
            continue;
        // Of three unsaved files, the second comes after a comma (1 + 1 is not 3) and the third
        // after "and" (2 + 1 is 3).
        if (said > 0)
            append(said + 1 == unsaved ? " and " : ", ");
        append(std::string_view(file.name.data(), file.length));
        ++said;
    }
    return {buffer.data(), length};
}

UnsavedFiles& unsavedFiles()
{
    static UnsavedFiles record;
    return record;
}

} // namespace ferrovane::engine
