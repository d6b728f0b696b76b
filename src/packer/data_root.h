#pragma once

#include <filesystem>
#include <string_view>

namespace ferrovane::packer {

struct Picture;

/// The folder that the packer fills. Names are relative to it, and folders are made as needed.
/// Whatever cannot be written, or would lie outside, throws a PackError.
class DataRoot {
public:
    explicit DataRoot(std::filesystem::path folder) : folder_(std::move(folder)) {}
    /// A folder that is filled in place of another: a write that fails names a file in `shown`, the folder
    /// that the author knows.
    DataRoot(std::filesystem::path folder, std::filesystem::path shown)
        : folder_(std::move(folder)), shown_(std::move(shown))
    {
    }

    /// Plain text or binary contents, byte for byte.
    void write(std::string_view name, std::string_view bytes) const;
    /// Text behind the header that the game checks.
    void writeSigned(std::string_view name, std::string_view text) const;
    /// UTF-8 text as UTF-16 with a byte-order mark.
    void writeUtf16(std::string_view name, std::string_view text) const;
    /// The texture that the game calls by this name ("ui/logo"), as textures/NAME.png.
    void writeTexture(std::string_view name, const Picture& picture) const;

    /// Whether a file of that name has been written.
    bool holds(std::string_view name) const;

    /// The path of a file, with its folder made: for a library that opens files itself.
    std::filesystem::path prepare(std::string_view name) const;
    /// Throws the PackError of a file that could not be written, for the reason given (which may be empty).
    [[noreturn]] void fail(std::string_view name, std::string_view reason) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path shown_;
};

} // namespace ferrovane::packer
