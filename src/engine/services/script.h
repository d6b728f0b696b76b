#pragma once

#include "host/keys.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace ferrovane::engine {

class Arguments;
class Engine;

/// The input device of tests: lines that go the same way as real input. docs/engine.md lists them.
class Script {
public:
    /// The name is for messages; what the lines print goes to `output`. A line is read only when its turn has
    /// come, so a program at the other end of two pipes can answer what it sees.
    Script(Engine& engine, std::string name, std::istream& input, std::ostream& output);

    /// Called before each frame: runs lines until one takes time. False once the script has ended, or a line
    /// has failed, which is logged as the run's failure.
    bool step();

    /// Called when the game has ended. Fails the run if a line other than a wait was never reached.
    void checkFinished();

private:
    struct Line {
        int number = 0;
        std::string text;
    };

    /// Passes over blank lines and comments. Nothing at the end, and once a line has failed.
    std::optional<Line> readLine();
    /// Answers whether the line takes a frame. Throws when it fails.
    bool run(std::string_view line);
    bool attempt(std::string_view line);
    void fail(const Line& line, std::string_view reason);

    void wait(const Arguments& words);
    void move(const Arguments& words);
    void aim(const Arguments& words);
    void point(const Arguments& words);
    void down(const Arguments& words);
    void up(const Arguments& words);
    void key(const Arguments& words);
    void wheel(const Arguments& words);
    void labels(const Arguments& words);
    void usage(const Arguments& words);
    void print(const Arguments& words);
    void expect(const Arguments& words);
    void screenshot(const Arguments& words);

    Engine& engine_;
    std::string name_;
    std::istream& input_;
    std::ostream& output_;
    int linesRead_ = 0;
    bool hasFailed_ = false;
    double waitsUntil_ = 0;
    std::optional<Key> keyToRelease_;
};

} // namespace ferrovane::engine
