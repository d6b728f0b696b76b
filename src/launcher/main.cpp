#include "launcher/run.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

/// A fault that a library lets out where nothing can catch it, such as memory running out inside a call
/// that may not throw, still ends the game with a line that says why, and nothing written by halves: a
/// player's file takes the old one's place only once it is whole.
[[noreturn]] void sayWhyAndStop() noexcept
{
    const char* why = "a fault that could not be caught";
    try {
        if (const std::exception_ptr fault = std::current_exception())
            std::rethrow_exception(fault);
    } catch (const std::exception& fault) {
        why = fault.what();
    } catch (...) {
    }
    for (const char* part : {"ferrovane: ", why, "; the game stops, and what it did not save is lost\n"})
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, part, std::strlen(part));
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace ferrovane::launcher;
    std::set_terminate(sayWhyAndStop);
    try {
        const auto parsed = parseOptions(argc, argv);
        if (const int* status = std::get_if<int>(&parsed))
            return *status;
        runGame(std::get<Options>(parsed));
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::cerr << "ferrovane: " << failure.what() << '\n';
        return EXIT_FAILURE;
    }
}
