/*
 * Runs the engine in a real window on a virtual X server and drives it with xdotool, then checks
 * pointer, keys, wheel, text, dragging and window sizes. Commands go out to another program and
 * return as X events, so xdotool() runs frames until a closing F12 has come through. The last
 * tests need no window of their own: they check how keys are mapped, and that the program itself
 * refuses to start without a usable display.
 */
#include "base/text.h"
#include "engine/video/window_device.h"
#include "engine/video/window_input.h"
#include "game/ui/edit_box.h"
#include "game/ui/image.h"
#include "support/game_host.h"
#include "support/program.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <csignal>
#include <set>
#include <thread>

namespace ferrovane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// An X server of 1280 x 720 with no screen, which DISPLAY names for as long as it runs.
class VirtualDisplay {
public:
    // The shell prints its process number and then becomes setpriv and Xvfb by exec, so that
    // number is the server's. Xvfb picks a free display and writes its number as the second one.
    // The server gets SIGTERM if the test process dies early.
    VirtualDisplay()
        : server_(popen(
              "echo $$; exec setpriv --pdeathsig TERM Xvfb -displayfd 1 -noreset -screen 0 1280x720x24", "r"))
    {
        int number = 0;
        // Blocks until the server has written its display number, and so until it can take
        // clients.
        if (std::fscanf(server_, "%d %d", &process_, &number) != 2)
            throw std::runtime_error("Xvfb does not start");
        setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
        // A driver forced from outside could keep SDL from using this server.
        unsetenv("SDL_VIDEODRIVER");
    }

    ~VirtualDisplay()
    {
        // The signal goes first, because pclose() waits for the server to end.
        kill(process_, SIGTERM);
        pclose(server_);
    }

private:
    FILE* server_;
    pid_t process_ = 0;
};

/// A window of 800 x 600 in the screen's corner, so a pixel is 2 UI units.
class Window : public testing::Test, private VirtualDisplay, public test::TestHost, private EventListener {
protected:
    // VirtualDisplay comes before TestHost among the bases, so DISPLAY names a running server
    // before the device is made, and the server outlives the window.
    Window()
    {
        engine.execute("wnd_open \"Test window\" FV 800 600 32 false 24 0");
        engine.pointer().setCursorVisible(true);
        frame();
        // In the screen's corner, screen and window coordinates are the same, so the tests can
        // pass window pixels to mousemove.
        xdotool("search --name Test.window windowmove --sync 0 0 windowfocus --sync");
    }

    /// Returns when the window has seen all of it: F12 follows, and X keeps the order.
    void xdotool(std::string_view commands)
    {
        const std::string line = "xdotool " + std::string(commands) + " && xdotool key F12";
        ASSERT_EQ(test::runProgram({"sh", "-c", line}).status, 0);
        // The program has ended, but its events are seen only as frames run. The loop allows for
        // 1000 pauses of 10 ms, about ten seconds.
        hasCaughtUp_ = false;
        for (int i = 0; i < 1000 && !hasCaughtUp_; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(hasCaughtUp_);
        frame();
    }

    Vec2 pointer() { return {engine.pointer().mousePosition().x, engine.pointer().mousePosition().y}; }

    std::unique_ptr<engine::VideoDevice> device = engine::makeWindowDevice(engine);
    std::vector<Key> pressed;
    float wheel = 0;
    std::function<void()> onDrag;

private:
    void onEvent(const HostEvent& event) override
    {
        // F12 is the helper's own mark and is kept out of what the tests compare.
        if (event.type == HostEventType::RawKeyDown && event.key() != Key::F12)
            pressed.push_back(event.key());
        // Waits for the release, the last event that the key makes.
        hasCaughtUp_ |= event.type == HostEventType::RawKeyUp && event.key() == Key::F12;
        if (event.type == HostEventType::MouseWheel)
            wheel += event.wheel();
        if (event.type == HostEventType::MouseDrag && onDrag)
            onDrag();
    }

    bool hasCaughtUp_ = false;
    // Declared last, so that the members onEvent() uses exist before it can be called.
    ListenerRegistration listening_{*this, {.rawInput = true}};
};

TEST_F(Window, TakesMovesClicksKeysAndText)
{
    data.writeTexture("red", 64, 64, {255, 0, 0, 255});
    engine.pointer().setCursor("red", 32, 32, CursorAnchor::Centre, true);
    UiElement& panel = createWindow(u"", {0, 0, 1600, 1200}, nullptr);
    createImage(u"", {800, 600, 800, 600}, &panel, "red");
    UiEditBox& box = createEditBox(u"", {200, 400, 800, 60}, &panel, {.body = true});

    // X reports the wheel as buttons: 4 is up and 5 is down, so two up and one down leave 1. The
    // clicks fall inside the edit box, which then takes the typed text.
    xdotool("mousemove 300 215 click 1 click 3 click 2 click 4 click 4 click 5 key Left KP_Enter grave");
    // Pixel (300, 215) begins at (600, 430), and the pointer is put at its centre.
    EXPECT_EQ(pointer(), (Vec2{601, 431}));
    EXPECT_THAT(pressed, ElementsAre(Key::MouseLeft, Key::MouseRight, Key::MouseMiddle, Key::Left,
                                     Key::PadEnter, Key::Grave));
    EXPECT_EQ(wheel, 1);

    // Drops what the keys above may have typed.
    box.setText(u"");
    xdotool("type 'Ada 7!'");
    EXPECT_EQ(encodeUtf8(box.text()), "Ada 7!");

    play("screenshot " + (data / "textures/shot.png").string());
    // The red image fills the lower right quarter, so the last pixel must be red.
    EXPECT_EQ(engine.textures().load("shot").value().pixels.back(), (Colour32{255, 0, 0, 255}));
}

TEST_F(Window, ADragIsScaledByTheSensitivityAndEndsWhereItBegan)
{
    xdotool("mousemove 400 300 mousedown 3");
    const Vec2 start = pointer();
    float dragged = 0;
    // Adds up the movement and puts the pointer back to its start on each event, so every step is
    // measured from the same place.
    onDrag = [&] {
        dragged += pointer().x - start.x;
        engine.pointer().setMousePosition({start.x, start.y, 0});
    };
    engine.input().setMouseSensitivity(0.5f);
    xdotool("mousemove_relative 1 0");
    // The first small step is left out of the sum.
    dragged = 0;

    xdotool("mousemove_relative 100 0 mousemove_relative 50 0");
    // 150 pixels x 2 units x 0.5 sensitivity = 150.
    EXPECT_FLOAT_EQ(dragged, 150);
    // At the picture's edge the system's pointer is fetched back, which is no part of the drag.
    xdotool("mousemove_relative 240 0");
    xdotool("mousemove_relative 1 0 mousemove_relative 20 0");
    // 240, 1 and 20 pixels more make 411, although the pointer would have left the window, 800
    // pixels wide.
    EXPECT_NEAR(dragged, 411, 1);

    xdotool("mouseup 3");
    EXPECT_EQ(pointer(), start);
    EXPECT_THAT(test::runProgram({"xdotool", "getmouselocation"}).output, HasSubstr("x:400 y:300"));
}

TEST_F(Window, ThePictureKeepsItsShapeInAWindowOfAnother)
{
    // A picture of 4:3 in a window of 1000 x 300 is 400 wide, with 300 left over on either side.
    // So x = 300 is its first column, and with 4 units to a pixel the centre of that pixel is (2,
    // 2).
    xdotool("search --name Test.window windowsize --sync 1000 300 mousemove 300 0");
    EXPECT_EQ(engine.display().state(), (DisplayState{400, 300}));
    EXPECT_EQ(pointer(), (Vec2{2, 2}));

    engine.execute("wnd_resize 640 480 32 false");
    EXPECT_EQ(engine.display().state(), (DisplayState{640, 480}));
    EXPECT_EQ(device->desktopSize(), (DisplayState{1280, 720}));
}

TEST(Keys, EachIsOnAKeyboardAndFollowsTheLayoutWhereThatHasIt)
{
    std::set<Key> found;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
        found.insert(engine::keyOf({.scancode = static_cast<SDL_Scancode>(code)}));
    // The set drops duplicates, so a key that no scancode gives would leave it too small.
    EXPECT_EQ(found.size(), static_cast<std::size_t>(Key::MouseNone));

    // The layout decides first: the key at the place of Y that types z is Z. A Cyrillic letter has
    // no Key, so there the place on the keyboard decides.
    EXPECT_EQ(engine::keyOf({.scancode = SDL_SCANCODE_Y, .sym = SDLK_z}), Key::Z);
    EXPECT_EQ(engine::keyOf({.scancode = SDL_SCANCODE_W, .sym = U'ц'}), Key::W);
    EXPECT_EQ(engine::keyOf({.scancode = SDL_SCANCODE_KP_0, .sym = SDLK_KP_0}), Key::Pad0);
    EXPECT_EQ(engine::keyOf({.scancode = SDL_SCANCODE_RALT, .sym = SDLK_RALT}), Key::RightMenu);
}

// Starts the real program through env with empty folders and expects status 1 and a log of one
// line that gives the reason and names --headless.
void expectRefusal(const std::vector<std::string>& environment, std::string_view reason)
{
    const test::TempFolder folder;
    std::vector<std::string> words{"env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"};
    // These words must stand before the program's name, since env takes later ones as the
    // program's arguments. They may be options such as "-u" or settings of the form NAME=value.
    words.insert(words.end(), environment.begin(), environment.end());
    words.insert(words.end(),
                 {test::buildFolder() / "ferrovane", "--data", folder.path(), "--user-dir", folder.path()});
    const test::Outcome outcome = test::runProgram(words);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.log, outcome.lastLine() + "\n");
    EXPECT_THAT(outcome.log, testing::AllOf(HasSubstr(reason), HasSubstr("--headless")));
}

TEST(Launcher, SaysInOneLineThatThereIsNoDisplayOrNoOpenGl)
{
    expectRefusal({"-u", "DISPLAY"}, "no display");
    // Sets DISPLAY for the program started next, so that it gets as far as OpenGL, where Mesa is
    // told to report version 2.1.
    const VirtualDisplay display;
    expectRefusal({"MESA_GL_VERSION_OVERRIDE=2.1"}, "no OpenGL 3.3");
}

} // namespace
} // namespace ferrovane
