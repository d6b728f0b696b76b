/*
 * Runs other programs and collects what they leave behind. runProgram joins startProgram and
 * awaitProgram, with files in a temporary folder for the two output streams. The functions that
 * answer words only compose command lines; runHeadless adds a script file and hands its words to
 * runProgram. The rest makes processes whose state is known: one that has ended and one that
 * waits.
 */
#include "support/program.h"

#include "base/text.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace ferrovane::test {

std::string Outcome::lastLine() const
{
    const auto lines = splitTokens("\n", log);
    return lines.empty() ? "" : std::string(lines.back());
}

pid_t startProgram(const std::vector<std::string>& words, int input, int output,
                   const std::filesystem::path& log)
{
    // The extra element stays null and ends the list, as posix_spawnp requires. The others point
    // into the caller's words, which must live until the call returns.
    std::vector<char*> arguments(words.size() + 1);
    for (std::size_t i = 0; i < words.size(); ++i)
        arguments[i] = const_cast<char*>(words[i].c_str());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // When it is already the standard input, the child simply inherits it.
    if (input != STDIN_FILENO)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    // Released before the error is looked at, so that a failed start frees it too. The error is
    // the call's own result, not errno.
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start " + words[0]);
    return child;
}

int awaitProgram(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Waiting removes the ended child from the process table, so the number no longer belongs to a
    // process, not even a zombie.
    waitpid(child, nullptr, 0);
    return child;
}

Sleeper::Sleeper() : pid_(fork())
{
    // The child must never return into the test's code. Should a signal handler end the pause,
    // _exit leaves without running the parent's exit handlers or flushing its copied buffers.
    if (pid_ == 0) {
        pause();
        _exit(0);
    }
}

Sleeper::~Sleeper()
{
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

Outcome runProgram(const std::vector<std::string>& words)
{
    const TempFolder streams;
    // The descriptor closes itself in the child, which keeps only the duplicate made as its
    // standard output.
    const int output = open((streams / "out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const pid_t child = startProgram(words, STDIN_FILENO, output, streams / "log");
    close(output);
    // The files are read only after the program has ended, and before their folder goes.
    const int status = awaitProgram(child);
    return {status, streams.read("out"), streams.read("log")};
}

std::vector<std::string> preloading(std::string_view library)
{
    // The sanitizers' runtime, where there is one, no longer comes first, and need not.
    const char* sanitizing = std::getenv("ASAN_OPTIONS");
    // Options already set are kept in front: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    return {"LD_PRELOAD=" + (buildFolder() / library).string(),
            "ASAN_OPTIONS=" + std::string(sanitizing ? sanitizing : "") + ":verify_asan_link_order=0"};
}

std::vector<std::string> withUnreachableAccounts(const std::vector<std::string>& words, bool isFlaky)
{
    std::vector<std::string> preloaded =
        preloading(isFlaky ? "libflaky_accounts.so" : "libunreachable_accounts.so");
    // The order matters to env: first its own name, then the assignments, then the program with
    // its arguments.
    preloaded.insert(preloaded.begin(), "env");
    preloaded.insert(preloaded.end(), words.begin(), words.end());
    return preloaded;
}

std::vector<std::string> headlessCommand(const std::filesystem::path& dataRoot, const TempFolder& user,
                                         const std::filesystem::path& script)
{
    return {buildFolder() / "ferrovane",
            "--headless",
            "--data",
            dataRoot,
            "--user-dir",
            user.path(),
            "--script",
            script};
}

Outcome runHeadless(const std::filesystem::path& dataRoot, const TempFolder& user, std::string_view script,
                    const std::vector<std::string>& moreOptions)
{
    // Lives until runProgram has returned, so the script is there for the whole run.
    const TempFolder folder;
    folder.write("script", script);
    std::vector<std::string> words = headlessCommand(dataRoot, user, folder / "script");
    words.insert(words.end(), moreOptions.begin(), moreOptions.end());
    return runProgram(words);
}

} // namespace ferrovane::test
