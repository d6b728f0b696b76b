#pragma once

#include "support/folder.h"

#include <sys/types.h>

#include <vector>

namespace ferrovane::test {

struct Outcome {
    /// The exit status, or 128 plus the signal that ended it.
    int status = 0;
    std::string output;
    std::string log;

    /// The log's last line.
    std::string lastLine() const;
};

/// Runs a program to its end. The first word is its path, or its name on the search path.
Outcome runProgram(const std::vector<std::string>& words);

/// The two halves of that, for a caller that talks to the program through these descriptors.
pid_t startProgram(const std::vector<std::string>& words, int input, int output,
                   const std::filesystem::path& log);
/// Answers the outcome's status.
int awaitProgram(pid_t child);

/// The number of a process that has ended.
pid_t endedProcess();

/// A process that waits until this goes.
class Sleeper {
public:
    Sleeper();
    ~Sleeper();
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;

    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

/// What `env` is given to run a program with that library of the build preloaded.
std::vector<std::string> preloading(std::string_view library);

/// The words that run a program as if the system's directory of accounts were down; or, when it is flaky,
/// as if it failed the first question and answered the next, and so on by turns.
std::vector<std::string> withUnreachableAccounts(const std::vector<std::string>& words, bool isFlaky = false);

/// The words that start the real launcher and module without a window.
std::vector<std::string> headlessCommand(const std::filesystem::path& dataRoot, const TempFolder& user,
                                         const std::filesystem::path& script);

/// Runs the real launcher and module without a window, from a script.
Outcome runHeadless(const std::filesystem::path& dataRoot, const TempFolder& user, std::string_view script,
                    const std::vector<std::string>& moreOptions = {});

} // namespace ferrovane::test
