#pragma once

#include "packer/pack_error.h"

#include <vector>

namespace ferrovane::packer {

/// The file's bytes. Throws a PackError when it cannot be read.
std::string readFile(const std::filesystem::path& file);

/// The file's text, with line feeds alone and without a byte-order mark. Refuses what is not UTF-8.
std::string readText(const std::filesystem::path& file);

/// The lines of a text, the empty ones too, without their ends. They point into the text.
std::vector<std::string_view> splitLines(std::string_view text);

/// The files in and below a folder that have the extension (".svg"; "" for all), in the order of their
/// paths. A folder that is not there has none.
std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder, std::string_view extension);

/// The file's path from the folder on, without its extension: "ui/logo" for FOLDER/ui/logo.svg.
std::string nameBelow(const std::filesystem::path& folder, const std::filesystem::path& file);

} // namespace ferrovane::packer
