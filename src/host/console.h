#pragma once

#include "base/colour.h"

#include <array>
#include <optional>
#include <string_view>

namespace ferrovane {

/// A console command's words. Index 0 is its name; past the last, every answer is empty.
class CommandArgs {
public:
    /// Valid while the handler runs.
    virtual std::optional<std::string_view> text(int index) const = 0;
    /// Empty also when the word is no whole number.
    virtual std::optional<int> intArg(int index) const = 0;
    /// Empty also when the word is no finite number.
    virtual std::optional<float> floatArg(int index) const = 0;

protected:
    ~CommandArgs() = default;
};

class CommandHandler {
public:
    /// Answers whether it handled the command.
    virtual bool onCommand(const CommandArgs& args) = 0;

protected:
    ~CommandHandler() = default;
};

enum class CvarType : int { Untyped = 0, Int = 1, Float = 2, Colour = 4 };

/// A console variable. The host's record never moves, so a kept pointer always reads the current value.
struct CvarRecord {
    CvarType type = CvarType::Untyped;
    int intValue = 0;
    float floatValue = 0;
    /// Red, green, blue and alpha, each 0 to 255.
    std::array<int, 4> colourValue{};

    static constexpr CvarRecord ofInt(int value) { return {.type = CvarType::Int, .intValue = value}; }
    static constexpr CvarRecord ofFloat(float value)
    {
        return {.type = CvarType::Float, .floatValue = value};
    }
    static constexpr CvarRecord ofColour(Colour32 c)
    {
        return {.type = CvarType::Colour, .colourValue = {c.red, c.green, c.blue, c.alpha}};
    }

    constexpr Colour32 colour() const
    {
        const auto byte = [this](std::size_t i) { return static_cast<std::uint8_t>(colourValue[i]); };
        return {byte(0), byte(1), byte(2), byte(3)};
    }

    // An untyped record takes the type. One of another type is left alone, and the answer is false.
    constexpr bool setInt(int value) { return assign(ofInt(value)); }
    constexpr bool setFloat(float value) { return assign(ofFloat(value)); }
    constexpr bool setColour(Colour32 value) { return assign(ofColour(value)); }

private:
    constexpr bool assign(const CvarRecord& value)
    {
        if (type != CvarType::Untyped && type != value.type)
            return false;
        *this = value;
        return true;
    }
};

} // namespace ferrovane
