#pragma once

#include "base/wagon_keys.h"
#include "packer/pack_error.h"

#include <filesystem>
#include <map>

namespace ferrovane::packer {

/// A wagon's file as the game reads it, and where it says what: models, layouts and trains have to agree
/// with it, and a refusal names the line to mend.
struct WagonFile {
    std::filesystem::path file;
    WagonDef definition;
    /// The line that gives each key. A key that the file leaves out has the game's default.
    std::map<std::string, int, std::less<>> lines;

    /// Its name in train_subs.cfg.
    std::string name() const { return file.stem().string(); }
    /// The line that gives the key, or the file as a whole.
    SourcePlace placeOf(std::string_view key) const;
    /// The number as the file gives it: "'d1' 250 on line 2", or "no 'd1' (so 200)".
    std::string given(std::string_view key) const;
};

/// Throws a PackError for a line that the game would pass over or take otherwise than its author meant, and
/// for numbers that do not make one vehicle together.
WagonFile readWagonFile(const std::filesystem::path& file);

} // namespace ferrovane::packer
