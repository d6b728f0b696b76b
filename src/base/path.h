#pragma once

#include <string>
#include <string_view>

namespace ferrovane {

/// What follows the last slash or backslash.
std::string_view baseName(std::string_view path);

/// What stands before the first dot: "level001" for "level001.pkg".
std::string_view beforeFirstDot(std::string_view name);

/// Whether the name, appended to a folder, stays inside it. Either kind of slash separates.
bool staysInsideFolder(std::string_view name);

/// The name of a texture or a sound as the data root holds it, without the extension that the game may give
/// it and with forward slashes: "a/b" for "a\b.dds".
std::string resourceStem(std::string_view name);

} // namespace ferrovane
