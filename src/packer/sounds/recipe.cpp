/*
 * Reads a sound's TOML table into a Recipe, the plain data from which the samples are computed.
 * The sound's length is read first, because it bounds the echo's delay and the times of the notes.
 * Each voice then looks up its instrument by name and unrolls its note text, repeats included,
 * into notes with absolute start times. Errors are raised on the TOML value concerned, and the
 * code relies on fail not returning.
 */
#include "packer/sounds/recipe.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace ferrovane::packer {
namespace {

constexpr float kLongestSound = 600;
constexpr float kLongestFade = 10;
// Attack, release, ring and step are later used as divisors, so this lower bound keeps them off
// zero. It is 32 samples long.
constexpr float kShortestTime = 0.001f;
constexpr float kLowestPitch = 10;
// Half the sample rate, 16000 hertz, is the highest frequency that samples can carry.
constexpr float kHighestPitch = kSampleRate / 2.0f;
constexpr int kMostRepeats = 1000;

/// One number, or two for the start and the end.
Ramp readRamp(const TomlValue& table, std::string_view key, float otherwise, float highest)
{
    const auto value = table.find(key);
    if (!value)
        return {otherwise, otherwise};
    // A single number stands for both ends, which gives a ramp that stays level.
    const auto ends = value->isArray() ? value->items(2) : std::vector{*value, *value};
    return {ends[0].number(0, highest), ends[1].number(0, highest)};
}

Instrument readInstrument(const TomlValue& table)
{
    table.allowKeys({"partials", "noise", "attack", "release", "ring"});
    Instrument instrument;
    for (const TomlValue& partial : table.itemsOrNone("partials")) {
        const auto pair = partial.items(2);
        instrument.partials.push_back({pair[0].number(0.01f, 100), pair[1].number(0, 10)});
    }
    if (const auto noise = table.find("noise")) {
        const auto edges = noise->items(2);
        const float low = edges[0].number(kLowestPitch, kHighestPitch);
        // The low edge is the lower bound of the high one, so a band cannot be upside down.
        instrument.noise = Band{low, edges[1].number(low, kHighestPitch)};
    }
    instrument.attack = table.numberOr("attack", 0.004f, kShortestTime, kLongestFade);
    instrument.release = table.numberOr("release", 0.03f, kShortestTime, kLongestFade);
    if (const auto ring = table.find("ring"))
        instrument.ring = ring->number(kShortestTime, kLongestFade);
    return instrument;
}

/// "A4", "F#3", "Bb2", or hertz.
std::optional<float> pitchOf(std::string_view word)
{
    float hertz = 0;
    // Only a word that is a number to its last character counts as hertz. An empty word ends here
    // too: nothing is parsed, hertz stays 0 and is refused, so front() below has a character to
    // read.
    if (std::from_chars(word.begin(), word.end(), hertz).ptr == word.end())
        return hertz >= kLowestPitch && hertz <= kHighestPitch ? std::optional(hertz) : std::nullopt;

    // A letter's place in the string is its semitone above C, and the spaces stand for the black
    // keys: D is 2, F is 5, B is 11.
    constexpr std::string_view kScale = "C D EF G A B";
    constexpr int kConcertA = 4 * 12 + 9;
    const std::size_t letter = kScale.find(word.front());
    if (letter == kScale.npos || word.size() < 2 || word.back() < '0' || word.back() > '8')
        return std::nullopt;
    const std::string_view sign = word.substr(1, word.size() - 2);
    if (!sign.empty() && sign != "#" && sign != "b")
        return std::nullopt;
    // Semitones are counted from C0. "Bb2" is 24 + 11 - 1 = 34, which is 23 below concert A at 57,
    // and so about 116.5 hertz.
    const int semitone = (word.back() - '0') * 12 + static_cast<int>(letter) + (sign == "#") - (sign == "b");
    return 440 * std::exp2(static_cast<float>(semitone - kConcertA) / 12);
}

std::vector<Note> readChord(const std::string& word, double start, double length, const TomlValue& source)
{
    if (word == ".")
        return {};
    // The pitch stays 0, at which sine partials are silent: only the instrument's noise is heard.
    if (word == "x")
        return {{start, length}};
    std::vector<Note> chord;
    std::istringstream names(word);
    for (std::string name; std::getline(names, name, '+');) {
        const auto pitch = pitchOf(name);
        if (!pitch)
            source.fail(fmt::format("'{}' is no note", word));
        chord.push_back({start, length, *pitch});
    }
    return chord;
}

// Each word but "|" takes one step. With a step of 0.5, "A4 - | . C5" gives A4 from 0 to 1, a
// rest, and C5 at 1.5.
std::vector<Note> readNotes(const TomlValue& voice, float seconds)
{
    double time = voice.numberOr("at", 0, 0, seconds);
    const double step = voice.numberOr("step", seconds - static_cast<float>(time), kShortestTime, seconds);
    const auto repeat = voice.find("repeat");
    const std::string text = voice.textOr("notes", "x");

    std::vector<Note> notes;
    // It is kept across rounds, so a "-" that opens a repeat lengthens the last chord of the round
    // before.
    std::size_t held = 0; // from here on the notes are those of the last chord
    for (int round = repeat ? repeat->integer(1, kMostRepeats) : 1; round > 0; --round) {
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            if (word == "|")
                continue;
            // The margin absorbs the rounding errors that pile up as steps are added.
            if (time + step > seconds + kShortestTime)
                voice.fail(fmt::format("the notes go on past the sound's {} seconds", seconds));
            if (word == "-") {
                for (std::size_t i = held; i < notes.size(); ++i)
                    notes[i].length += step;
            } else {
                // A rest moves this too and adds no notes, so a "-" after it lengthens nothing.
                held = notes.size();
                std::ranges::copy(readChord(word, time, step, voice), std::back_inserter(notes));
            }
            time += step;
        }
    }
    return notes;
}

Voice readVoice(const TomlValue& table, const TomlValue& instruments, float seconds)
{
    table.allowKeys({"play", "notes", "at", "step", "repeat", "level", "glide", "pulse", "depth"});
    const TomlValue name = table["play"];
    const auto instrument = instruments.find(name.text());
    if (!instrument)
        name.fail(fmt::format("there is no instrument '{}'", name.text()));
    // Without "pulse" the rate is 0 and the synthesiser skips the throb, so the default depth of 1
    // has no effect.
    return {.instrument = readInstrument(*instrument),
            .notes = readNotes(table, seconds),
            .level = readRamp(table, "level", 1, 10),
            .glide = readRamp(table, "glide", 1, 10),
            .pulse = {readRamp(table, "pulse", 0, 200), table.numberOr("depth", 1, 0, 1)}};
}

} // namespace

Recipe readRecipe(const TomlValue& sound, const TomlValue& instruments)
{
    sound.allowKeys({"seconds", "loop", "peak", "echo", "voices"});
    Recipe recipe{.seconds = sound["seconds"].number(0.01f, kLongestSound),
                  .loops = sound.booleanOr("loop", false),
                  .peak = sound["peak"].number(0, 1)};
    // Without this key the echo's level stays 0, and the synthesiser leaves the echo out.
    if (const auto echo = sound.find("echo")) {
        const auto pair = echo->items(2);
        recipe.echo = {pair[0].number(0, recipe.seconds), pair[1].number(0, 1)};
    }
    for (const TomlValue& voice : sound["voices"].items())
        recipe.voices.push_back(readVoice(voice, instruments, recipe.seconds));
    return recipe;
}

} // namespace ferrovane::packer
