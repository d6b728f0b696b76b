/*
 * Lays out the run's last line as six pieces that stay where they are and hands them to the system
 * in one call, so that no string has to be joined and no stream is needed.
 */
#include "launcher/last_words.h"

#include "engine/services/unsaved_files.h"

#include <sys/uio.h>
#include <unistd.h>

#include <array>

namespace ferrovane::launcher {

void sayLastWords(std::string_view why, std::string_view follows, std::string_view orElse) noexcept
{
    std::array<char, 1200> room{};
    const engine::UnsavedFiles& record = engine::unsavedFiles();
    const std::string_view unsaved = record.list(room);
    // Names of unsaved files win over everything else. Without any, a record that has started adds
    // nothing, and only before that is orElse said.
    const std::string_view tail = !unsaved.empty() ? "; not saved: " : record.hasStarted() ? "" : orElse;
    std::array<iovec, 6> parts{iovec{const_cast<char*>("ferrovane: "), 11},
                               iovec{const_cast<char*>(why.data()), why.size()},
                               iovec{const_cast<char*>(follows.data()), follows.size()},
                               iovec{const_cast<char*>(tail.data()), tail.size()},
                               iovec{const_cast<char*>(unsaved.data()), unsaved.size()},
                               iovec{const_cast<char*>("\n"), 1}};
    [[maybe_unused]] const ssize_t written = ::writev(STDERR_FILENO, parts.data(), parts.size());
}

} // namespace ferrovane::launcher
