/*
 * Keeps written values in a list and hands them back in the same order, through a single position
 * that only moves forward. A read must ask for the very type that was written, as nothing is
 * converted. A wrong type or a read past the end gives a default value and sets a flag that stays
 * set, so a caller can read everything and check wasReadExactly once.
 */
#pragma once

#include "host/module.h"

#include <variant>
#include <vector>

namespace ferrovane::engine {

/// A descriptor's stream, in memory.
class ValueStream final : public DescriptorStream {
public:
    using Value = std::variant<bool, int, unsigned, std::uint16_t, float, Vec4, std::string, ObjectHandle>;

    void writeVec4(const Vec4& value) override { values_.emplace_back(value); }
    void writeBool(bool value) override { values_.emplace_back(value); }
    void writeHandle(ObjectHandle value) override { values_.emplace_back(value); }
    void writeFloat(float value) override { values_.emplace_back(value); }
    void writeInt(int value) override { values_.emplace_back(value); }
    void writeUInt(unsigned value) override { values_.emplace_back(value); }
    void writeU16(std::uint16_t value) override { values_.emplace_back(value); }
    // The text is copied, so the caller's buffer need not outlive the call.
    void writeString(std::string_view value) override { values_.emplace_back(std::string(value)); }

    Vec4 readVec4() override { return read<Vec4>(); }
    bool readBool() override { return read<bool>(); }
    ObjectHandle readHandle() override { return read<ObjectHandle>(); }
    float readFloat() override { return read<float>(); }
    int readInt() override { return read<int>(); }
    unsigned readUInt() override { return read<unsigned>(); }
    std::uint16_t readU16() override { return read<std::uint16_t>(); }
    std::string readString() override { return read<std::string>(); }

    const std::vector<Value>& values() const { return values_; }
    /// Whether every value has been read, each as its own type, and nothing beyond.
    bool wasReadExactly() const { return !failed_ && position_ == values_.size(); }

private:
    template <typename T>
    T read()
    {
        // A value of the wrong type is still stepped over: after an int and a float are written,
        // reading two floats gives 0 and then the float.
        const T* value = position_ < values_.size() ? std::get_if<T>(&values_[position_++]) : nullptr;
        failed_ = failed_ || !value;
        return value ? *value : T{};
    }

    std::vector<Value> values_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

} // namespace ferrovane::engine
