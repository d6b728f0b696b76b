/*
 * Packs the interface texts, the presets and the key script. The first two pass through
 * KeyValueText, which checks each line and gathers the accepted ones for writing as UTF-16. The
 * scope of a gatherer decides where a key must be unique: a language has one for all its files, a
 * preset has its own.
 */
#include "packer/ui_texts.h"

#include "base/text.h"
#include "packer/source_files.h"

#include <fmt/core.h>

#include <map>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;

// The game drops what a line holds beyond this many UTF-16 units.
constexpr std::size_t kLongestStringLine = 4096;
constexpr std::size_t kLongestPresetLine = 1024;

/// The text of one key-value file of the game's, gathered from sources.
class KeyValueText {
public:
    void append(const fs::path& file, std::size_t longestLine)
    {
        const std::string source = readText(file);
        SourcePlace place{file};
        for (const std::string_view line : splitLines(source)) {
            // Counted before the test, so that blank lines and comments do not shift the line
            // numbers in errors.
            ++place.line;
            if (!line.empty() && !line.starts_with('#'))
                appendLine(line, place, longestLine);
        }
    }

    const std::string& text() const { return text_; }

private:
    void appendLine(std::string_view line, const SourcePlace& place, std::size_t longestLine)
    {
        // The first equals sign ends the key: "title=a=b" has the key "title". A line without one
        // comes back whole and is refused as key == line; "title=" passes with an empty value.
        const std::string_view key = line.substr(0, line.find('='));
        if (key.empty() || key == line || key.find_first_of(" \t") != key.npos)
            throw PackError(place, "expected key=value, with no blank before the equals sign");
        // The limit covers the whole line, key and equals sign included, and counts decoded
        // characters instead of bytes: "é" is one.
        if (decodeUtf8(line).size() > longestLine)
            throw PackError(place, fmt::format("the line is longer than {} characters", longestLine));
        if (const auto [first, isNew] = places_.emplace(key, place); !isNew)
            throw PackError(place, fmt::format("'{}' already stands at {}", key, first->second.text()));
        text_.append(line).append("\n");
    }

    std::string text_;
    // Where each key first stood, across all files appended. The keys are copies, since the source
    // text ends with its append.
    std::map<std::string, SourcePlace> places_;
};

} // namespace

void packStrings(const fs::path& sources, const DataRoot& root)
{
    std::map<std::string, KeyValueText> languages;
    // The folder that holds the file names the language. All files are read and checked before the
    // first output is written.
    for (const fs::path& file : listFiles(sources / "strings", ".txt"))
        languages[file.parent_path().filename()].append(file, kLongestStringLine);
    for (const auto& [language, strings] : languages)
        root.writeUtf16("ui_strings_" + language + ".dat", strings.text());
}

void packPresets(const fs::path& sources, const DataRoot& root)
{
    for (const fs::path& file : listFiles(sources / "uipresets", ".cfg")) {
        KeyValueText preset;
        preset.append(file, kLongestPresetLine);
        root.writeUtf16(nameBelow(sources, file) + ".cfg", preset.text());
    }
}

void packKeyScript(const fs::path& sources, const DataRoot& root)
{
    // Written as read, with neither the line checks nor the change to UTF-16.
    root.write("keys.sc", readText(sources / "keys.sc"));
}

} // namespace ferrovane::packer
