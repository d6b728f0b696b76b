/*
 * Holds the window mode that the console commands ask for and hands it to the video device when
 * there is one. Both window commands end in changeMode, which checks the size, fills mode_ and
 * calls refresh to bring state_ in line with the picture. Without a device the same steps run, and
 * the queries answer from mode_ and fixed values.
 */
#include "engine/services/display.h"

#include "engine/services/console.h"
#include "engine/services/log.h"
#include "engine/services/textures.h"

#include <algorithm>
#include <utility>

namespace ferrovane::engine {
namespace {

constexpr DisplayState kAlwaysOffered{800, 600};
constexpr DisplayState kCommonSizes[] = {{1024, 768},  {1280, 720},  {1280, 960},  {1280, 1024},
                                         {1366, 768},  {1600, 900},  {1600, 1200}, {1920, 1080},
                                         {1920, 1200}, {2560, 1440}, {3840, 2160}};
constexpr int kRefreshRate = 60;

std::vector<DisplayState> sizesFor(DisplayState desktop)
{
    std::vector<DisplayState> sizes{kAlwaysOffered, desktop};
    for (const DisplayState size : kCommonSizes)
        if (size.width <= desktop.width && size.height <= desktop.height)
            sizes.push_back(size);
    // The sort is what lets std::unique drop doubles, since the desktop may be a common size too.
    // A desktop of 1280x720 starts with 800x600 and itself, gains 1280x720 again from the table,
    // as 1024x768 is too tall, and ends with two sizes.
    std::ranges::sort(sizes, {}, [](DisplayState size) { return std::pair(size.width, size.height); });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

} // namespace

bool isPossibleWindowSize(DisplayState size)
{
    constexpr int kShortestSide = 64;
    constexpr int kLongestSide = 8192;
    return std::min(size.width, size.height) >= kShortestSide &&
           std::max(size.width, size.height) <= kLongestSide;
}

Display::Display(Console& console, Textures& textures, Log& log, std::optional<DisplayState> firstSize)
    : textures_(textures), log_(log), firstSize_(firstSize)
{
    console.define("wnd_open", [this](const Arguments& arguments) {
        mode_.title = arguments.text(1).value_or("");
        changeMode(arguments, 3);
    });
    console.define("wnd_resize", [this](const Arguments& arguments) { changeMode(arguments, 1); });
    console.define("vsync", [this](const Arguments& arguments) {
        if (device_)
            device_->setVsync(arguments.text(1) == "on");
    });
}

void Display::changeMode(const Arguments& arguments, int first)
{
    // A missing number becomes 0, which the size check refuses unless firstSize_ takes its place.
    const DisplayState asked{arguments.intArg(first).value_or(0), arguments.intArg(first + 1).value_or(0)};
    const DisplayState size = firstSize_.value_or(asked);
    if (!isPossibleWindowSize(size)) {
        log_.write("there can be no window of that size");
        return;
    }
    mode_.width = size.width;
    mode_.height = size.height;
    mode_.bitsPerPixel = arguments.intArg(first + 2) == 16 ? 16 : 32;
    mode_.fullScreen = arguments.text(first + 3) == "true" && !firstSize_;
    // Dropped only once a size was accepted and full screen was decided with it; a refused command
    // leaves it for the next.
    firstSize_.reset();

    if (device_)
        device_->setMode(mode_);
    refresh();
}

void Display::refresh()
{
    // A picture without width or height is passed over, so state_ keeps its last size and aspect()
    // does not divide by zero.
    const DisplayState size = device_ ? device_->pictureSize() : DisplayState{mode_.width, mode_.height};
    if (size.width > 0 && size.height > 0)
        state_ = size;
}

int Display::displayModes(std::span<DisplayMode> buffer)
{
    // Counts on past the end of the buffer, so the answer is how many modes there are: two sizes
    // at two depths answer 4 even if the buffer holds 3.
    std::size_t count = 0;
    for (const int depth : {32, 16}) {
        for (const DisplayState size : sizesFor(device_ ? device_->desktopSize() : kDesktopWithoutScreen)) {
            if (count < buffer.size())
                buffer[count] = {size.width, size.height, depth, kRefreshRate};
            ++count;
        }
    }
    return static_cast<int>(count);
}

void Display::textureSize(std::string_view name, unsigned& width, unsigned& height)
{
    if (const auto size = textures_.size(name)) {
        width = size->width;
        height = size->height;
    }
}

unsigned Display::capabilities() const
{
    return device_ ? device_->capabilities() : kAllCapabilities;
}

WindowState Display::currentWindow() const
{
    return {mode_.width, mode_.height, mode_.bitsPerPixel, mode_.fullScreen};
}

} // namespace ferrovane::engine
