#pragma once

#include "packer/toml_value.h"

namespace ferrovane::packer {

inline constexpr int kSampleRate = 32000;

/// A number that changes evenly in the course of a note.
struct Ramp {
    float from = 1;
    float to = 1;

    double at(double share) const { return from + (to - from) * share; }
    /// The average from the start until then.
    double meanUntil(double share) const { return at(share / 2); }
};

/// A sine wave at a multiple of the note's pitch.
struct Partial {
    float ratio = 1;
    float level = 1;
};

/// In hertz.
struct Band {
    float low = 0;
    float high = 0;
};

struct Instrument {
    std::vector<Partial> partials;
    std::optional<Band> noise;
    /// Seconds to full level, and from the note's end to silence.
    float attack = 0;
    float release = 0;
    /// A struck instrument falls to about a third in this many seconds, and its high partials sooner.
    std::optional<float> ring;
};

struct Note {
    /// In seconds.
    double start = 0;
    double length = 0;
    /// In hertz.
    float pitch = 0;
};

/// Makes a note throb, as an engine does.
struct Pulse {
    /// Beats a second.
    Ramp rate;
    /// 1 is silent between the beats.
    float depth = 0;
};

struct Voice {
    Instrument instrument;
    std::vector<Note> notes;
    Ramp level;
    /// A factor on the pitch.
    Ramp glide;
    Pulse pulse;
};

struct Echo {
    float delay = 0;
    float level = 0;
};

struct Recipe {
    float seconds = 0;
    bool loops = false;
    /// How loud its loudest sample is, from 0 to 1.
    float peak = 0;
    Echo echo;
    std::vector<Voice> voices;
};

/// One sound's table, as docs/sounds.md describes it.
Recipe readRecipe(const TomlValue& sound, const TomlValue& instruments);

} // namespace ferrovane::packer
