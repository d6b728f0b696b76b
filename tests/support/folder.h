#pragma once

#include "base/colour.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ferrovane::test {

/// Where the programs, the module and the starter data set are built.
std::filesystem::path buildFolder();

/// A new, empty folder that goes when this does. Names are relative to it, and their folders are made.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    bool has(std::string_view name) const { return std::filesystem::exists(path_ / name); }
    /// Empty when there is no such file.
    std::string read(std::string_view name) const;

    /// Replaces the file; a link is replaced too, not followed.
    void write(std::string_view name, std::string_view bytes) const;
    /// With the data-file header.
    void writeSigned(std::string_view name, std::string_view text) const;
    /// As UTF-16 with a byte-order mark.
    void writeWide(std::string_view name, std::string_view utf8) const;
    /// A picture of one colour, where the engine looks for the texture of that name.
    void writeTexture(std::string_view name, int width, int height, Colour32 colour = kWhite) const;
    /// A steady tone, where the engine looks for the sound of that name.
    void writeSound(std::string_view name, double seconds) const;

    /// Fills the folder with links to the files of the starter data set, which the target `data` builds.
    void linkStarterData() const;

private:
    std::filesystem::path prepare(std::string_view name) const;

    std::filesystem::path path_;
};

} // namespace ferrovane::test
