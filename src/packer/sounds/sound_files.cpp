/*
 * Packs the sound recipes below the sources into .wav and .ogg files under the data root. For each
 * table it checks the name, synthesises the samples and has libsndfile encode them. An Ogg file is
 * then read back and written again with a constant serial number, so that the encoder's random one
 * does not make two runs differ.
 */
#include "packer/sounds/sound_files.h"

#include "base/crc32.h"
#include "packer/sounds/synthesiser.h"
#include "packer/source_files.h"

#include <fmt/core.h>
#include <sndfile.h>

#include <map>
#include <span>

namespace ferrovane::packer {
namespace {

namespace fs = std::filesystem;

void writeSamples(const DataRoot& root, const std::string& name, int format, std::span<const float> samples)
{
    SF_INFO info{.samplerate = kSampleRate, .channels = 1, .format = format};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(root.prepare(name).c_str(), SFM_WRITE, &info),
                                                     sf_close);
    // No handle exists yet, so the reason is asked for with a null one.
    if (!file)
        root.fail(name, sf_strerror(nullptr));
    // The Vorbis encoder keeps what it is handed at once on the stack.
    constexpr std::size_t kBlock = 4096;
    for (std::size_t done = 0; done < samples.size(); done += kBlock) {
        const auto count = static_cast<sf_count_t>(std::min(kBlock, samples.size() - done));
        if (sf_write_float(file.get(), &samples[done], count) != count)
            root.fail(name, sf_strerror(file.get()));
    }
    // Closing writes what is still buffered and can fail, so its result is checked. The pointer
    // lets go first, or its deleter would close the file a second time.
    if (sf_close(file.release()) != 0)
        root.fail(name, "");
}

/// The encoder draws the stream's serial number at random. It stands in every page, under the page's
/// checksum.
std::string withFixedSerialNumber(std::string ogg)
{
    constexpr std::size_t kSerialNumberAt = 14;
    constexpr std::size_t kChecksumAt = 22;
    constexpr std::size_t kSegmentCountAt = 26;
    constexpr std::size_t kHeaderSize = 27;
    // at() throws on a page that is cut short, where plain indexing would read past the end.
    const auto byteAt = [&ogg](std::size_t at) { return static_cast<unsigned char>(ogg.at(at)); };
    const auto setWord = [&ogg](std::size_t at, std::uint32_t word) {
        // Ogg stores its numbers with the lowest byte first, whatever the machine's own order.
        for (std::size_t i = 0; i < 4; ++i)
            ogg.at(at + i) = static_cast<char>(word >> 8 * i);
    };

    for (std::size_t page = 0; page < ogg.size();) {
        const std::size_t segments = byteAt(page + kSegmentCountAt);
        // A page is its header, a table of segment sizes and the segments. Two segments of 255 and
        // 45 bytes make 27 + 2 + 300 = 329.
        std::size_t size = kHeaderSize + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += byteAt(page + kHeaderSize + i);
        setWord(page + kSerialNumberAt, 1);
        // The checksum covers its own field as zero and the serial number as it now stands, so the
        // order of these three writes matters.
        setWord(page + kChecksumAt, 0);
        // Ogg's checksum is ours without the closing complement.
        setWord(page + kChecksumAt, ~crc32String(std::string_view(ogg).substr(page, size)));
        page += size;
    }
    return ogg;
}

void packSound(const TomlValue& sound, const TomlValue& instruments, const DataRoot& root)
{
    const std::string name = "sounds/" + sound.key();
    const bool isOgg = name.ends_with(".ogg");
    // Checked before the synthesis, so a wrong name costs no work and leaves no file.
    if (!isOgg && !name.ends_with(".wav"))
        sound.fail("a sound's name is in quotes and ends in .wav or .ogg");
    const std::vector<float> samples = synthesise(readRecipe(sound, instruments));
    writeSamples(root, name, isOgg ? SF_FORMAT_OGG | SF_FORMAT_VORBIS : SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                 samples);
    if (isOgg)
        root.write(name, withFixedSerialNumber(readFile(root.prepare(name))));
}

} // namespace

void packSounds(const fs::path& sources, const DataRoot& root)
{
    const fs::path instrumentsFile = sources / "sounds" / "instruments.toml";
    // Shared by all recipe files, since two tables of one name would write the same output.
    // emplace keeps the earlier entry, which lets the message point to it.
    std::map<std::string, SourcePlace> places;
    for (const fs::path& file : listFiles(sources / "sounds", ".toml")) {
        if (file == instrumentsFile)
            continue;
        // Loaded only once a recipe file turns up, so a folder without recipes needs no
        // instruments.
        const TomlValue instruments = TomlValue::load(instrumentsFile);
        for (const TomlValue& sound : TomlValue::load(file).members()) {
            if (const auto [first, isNew] = places.emplace(sound.key(), sound.place()); !isNew)
                sound.fail(fmt::format("'{}' already stands at {}", sound.key(), first->second.text()));
            packSound(sound, instruments, root);
        }
    }
}

} // namespace ferrovane::packer
