/*
 * Looks up the textures and sounds that the game, the wagons, the presets and the tutorial name,
 * and throws a PackError at the first that is missing. The names come from the sources, line by
 * line, or from fixed lists, but they are matched against the files in the data root, so that has
 * to be filled first. Tunes are the exception: they are judged by the keys of the recipes alone.
 */
#include "packer/asked_names.h"

#include "base/asked_names.h"
#include "base/path.h"
#include "base/text.h"
#include "packer/source_files.h"
#include "packer/toml_value.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;

// Either format will do, so a recipe may make one or the other.
bool holdsSound(const DataRoot& root, std::string_view name)
{
    const std::string stem = "sounds/" + resourceStem(name);
    return root.holds(stem + ".wav") || root.holds(stem + ".ogg");
}

bool holdsTexture(const DataRoot& root, std::string_view name)
{
    // Only the PNG counts: a drawing that has not been turned into one is missing here.
    return root.holds("textures/" + resourceStem(name) + ".png");
}

[[noreturn]] void refuseMissingTexture(const SourcePlace& place, std::string_view what, std::string_view name)
{
    throw PackError(place,
                    fmt::format("{} '{}', which nothing in textures/ makes: draw it as textures/{}.svg, "
                                "or as a variant in textures/variants.toml",
                                what, name, resourceStem(name)));
}

std::string cureForSound(std::string_view name)
{
    return fmt::format("give a recipe in sounds/ the table [\"{}.wav\"]", resourceStem(name));
}

[[noreturn]] void refuseMissingSound(const SourcePlace& place, std::string_view key, std::string_view name)
{
    throw PackError(place,
                    fmt::format("'{}' plays '{}', which no recipe makes: {}", key, name, cureForSound(name)));
}

/// Hands each line of the text file to `take` with its place.
template <typename Take>
void forEachLine(const fs::path& file, Take take)
{
    // The lines are views into this text, so `take` must not keep one beyond the loop.
    const std::string text = readText(file);
    SourcePlace place{file};
    for (const std::string_view line : splitLines(text)) {
        ++place.line;
        take(line, place);
    }
}

void checkGameNames(const fs::path& sources, const DataRoot& root)
{
    for (const std::string_view texture : kAskedTextures)
        if (!holdsTexture(root, texture))
            throw PackError({sources / "textures"},
                            fmt::format("the game shows the texture '{}', and nothing here makes it: draw it "
                                        "as {}.svg, or as a variant in variants.toml",
                                        texture, texture));
    for (const std::string_view sound : kAskedSounds)
        if (!holdsSound(root, sound))
            throw PackError({sources / "sounds"}, fmt::format("the game plays the sound '{}', and no recipe "
                                                              "makes it: {}",
                                                              sound, cureForSound(sound)));
}

/// A wagon's file names each of its sounds on a line of its own: the key, a blank, and the name.
void checkWagonSounds(const fs::path& sources, const DataRoot& root)
{
    for (const fs::path& file : listFiles(sources / "wagons", ".cfg"))
        forEachLine(file, [&root](std::string_view line, const SourcePlace& place) {
            // For "snd_horn toot.wav" the key is "snd_horn" and the name "toot.wav". The test for
            // a missing blank has to stand before the name is cut out, or the whole line would be
            // taken for a name.
            const std::size_t blank = line.find(' ');
            if (line.starts_with("snd_") && blank != std::string_view::npos &&
                !holdsSound(root, line.substr(blank + 1)))
                refuseMissingSound(place, line.substr(0, blank), line.substr(blank + 1));
        });
}

/// A preset's keys name textures with "tex_" and sounds with "snd_" after the widget's name.
void checkPresets(const fs::path& sources, const DataRoot& root)
{
    for (const fs::path& file : listFiles(sources / "uipresets", ".cfg"))
        forEachLine(file, [&root](std::string_view line, const SourcePlace& place) {
            const std::size_t equals = line.find('=');
            // Without the second test, a line with no '=' would count as a key and a value that
            // are both the whole line.
            if (line.starts_with('#') || equals == std::string_view::npos)
                return;
            const std::string_view key = line.substr(0, equals);
            const std::string_view value = line.substr(equals + 1);
            // "play.tex_up" leaves "tex_up". Without a dot, npos + 1 wraps to 0, so the whole key
            // is the setting.
            const std::string_view setting = key.substr(key.find('.') + 1);
            if (setting.starts_with("tex_") && !holdsTexture(root, value))
                refuseMissingTexture(place, fmt::format("'{}' shows", key), value);
            if (setting.starts_with("snd_") && !holdsSound(root, value))
                refuseMissingSound(place, key, value);
        });
}

/// A tutorial step shows the picture "ui/" + the last word of its first line, unless that is "none".
void checkTutorialPictures(const fs::path& sources, const DataRoot& root)
{
    const fs::path file = sources / "levels" / "tutorial.dat";
    // Sources without a tutorial are no fault.
    if (!fs::exists(file))
        return;
    // Counted from 0, so the sixth word: "tutorial a b c d map" asks for "ui/map", and a line with
    // fewer words asks for nothing.
    constexpr std::size_t kPictureWord = 5;
    forEachLine(file, [&root](std::string_view line, const SourcePlace& place) {
        const std::vector<std::string_view> words = splitTokens(" \t", line);
        if (words.size() <= kPictureWord || words[0] != "tutorial" || words[kPictureWord] == "none")
            return;
        const std::string picture = "ui/" + std::string(words[kPictureWord]);
        if (!holdsTexture(root, picture))
            refuseMissingTexture(place, "this step shows the picture", picture);
    });
}

/// The game plays music/01.ogg, 02.ogg and so on up to the first that is missing.
void checkTunes(const fs::path& sources)
{
    const fs::path instruments = sources / "sounds" / "instruments.toml";
    // Sorted by number, so that a gap shows whatever order the recipes come in. A number that
    // comes twice keeps its first place.
    std::map<int, SourcePlace> tunes;
    for (const fs::path& file : listFiles(sources / "sounds", ".toml")) {
        if (file == instruments)
            continue;
        for (const TomlValue& sound : TomlValue::load(file).members()) {
            const std::string& name = sound.key();
            constexpr std::string_view kFolder = "music/";
            if (!name.starts_with(kFolder) || !name.ends_with(".ogg"))
                continue;
            // "music/07.ogg" has 12 characters; less 6 for the folder and 4 for the ending, the 2
            // of "07" are left. The length cannot fall below zero, as the folder and the ending
            // cannot match the same characters.
            const std::string_view number =
                std::string_view(name).substr(kFolder.size(), name.size() - kFolder.size() - 4);
            // all_of holds for an empty range, so "music/.ogg" needs a test of its own before
            // std::stoi. A name such as "music/menu.ogg" is no numbered tune and is left alone.
            if (number.empty() || !std::ranges::all_of(number, [](char c) { return std::isdigit(c) != 0; }))
                continue;
            if (number.size() != 2)
                sound.fail(
                    "the game finds its tunes by two digits, as music/01.ogg, music/02.ogg and so on: it "
                    "would never play this one");
            tunes.emplace(std::stoi(std::string(number)), sound.place());
        }
    }
    // With tunes 1, 2 and 4, next is 3 when 4 comes up, so the error stands at tune 4 and names
    // music/03.ogg. A tune 0 is refused too, and no tunes at all pass.
    int next = 1;
    for (const auto& [number, place] : tunes) {
        if (number != next)
            throw PackError(place,
                            fmt::format("the game plays music/01.ogg, music/02.ogg and so on up to the "
                                        "first that is missing, and there is no music/{:02}.ogg: it "
                                        "would never play this one",
                                        next));
        ++next;
    }
}

} // namespace

void checkAskedNames(const fs::path& sources, const DataRoot& root)
{
    // The first fault ends the checks. With the game's own names last, a sound that a wagon misses
    // too is reported at the wagon's line and not just at the folder.
    checkWagonSounds(sources, root);
    checkPresets(sources, root);
    checkTutorialPictures(sources, root);
    checkTunes(sources);
    checkGameNames(sources, root);
}

} // namespace ferrovane::packer
