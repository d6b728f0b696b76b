/*
 * Gives a test a scratch folder on disk and fills it with data files in the formats of a game.
 * Text, wide text and signed files end in write; pictures and sounds go through their libraries.
 * Each of them gets its target from prepare first, as do the links to the starter data, so a later
 * write swaps a link for a file of its own.
 */
#include "support/folder.h"

#include "base/data_file_header.h"
#include "base/text.h"
#include "engine/services/files.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <sndfile.hh>
#include <vector>

namespace ferrovane::test {

namespace fs = std::filesystem;

fs::path buildFolder()
{
    return FERROVANE_BUILD_FOLDER;
}

TempFolder::TempFolder()
{
    // mkdtemp puts the unique name in place of the six X's in this very string, so it must be
    // writable and is read only afterwards.
    std::string pattern = fs::temp_directory_path() / "ferrovane-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    // Links are removed themselves, and their targets stay.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::read(std::string_view name) const
{
    return engine::readWholeFile(path_ / name).value_or("");
}

void TempFolder::write(std::string_view name, std::string_view bytes) const
{
    std::ofstream(prepare(name), std::ios::binary) << bytes;
}

void TempFolder::writeSigned(std::string_view name, std::string_view text) const
{
    write(name, signDataFile(name, text));
}

void TempFolder::writeWide(std::string_view name, std::string_view utf8) const
{
    const std::u16string wide = u"\uFEFF" + decodeUtf8(utf8);
    // The size is in bytes: two characters and the mark make 6.
    write(name, {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t)});
}

void TempFolder::writeTexture(std::string_view name, int width, int height, Colour32 colour) const
{
    const std::vector<Colour32> pixels(static_cast<std::size_t>(width) * height, colour);
    stbi_write_png(prepare("textures/" + std::string(name) + ".png").c_str(), width, height, 4, pixels.data(),
                   0);
}

void TempFolder::writeSound(std::string_view name, double seconds) const
{
    constexpr int kRate = 8000;
    constexpr double kPitch = 400;
    // Half a second makes 4000 samples, and each period of the tone takes 8000 / 400 = 20.
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(0.5 * std::sin(2 * kPi * kPitch * static_cast<double>(i) / kRate));

    SndfileHandle file(prepare("sounds/" + std::string(name) + ".wav").string(), SFM_WRITE,
                       SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate);
    file.write(samples.data(), static_cast<sf_count_t>(samples.size()));
}

void TempFolder::linkStarterData() const
{
    const fs::path root = buildFolder() / "data";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            fs::create_symlink(entry.path(), prepare(entry.path().lexically_relative(root).string()));
}

// Removing the old entry matters most for links: opening one for writing would change the built
// starter data behind it.
fs::path TempFolder::prepare(std::string_view name) const
{
    fs::path path = path_ / name;
    fs::create_directories(path.parent_path());
    fs::remove(path);
    return path;
}

} // namespace ferrovane::test
