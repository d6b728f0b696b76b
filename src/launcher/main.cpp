#include "launcher/last_words.h"
#include "launcher/run.h"

#include <cstdlib>
#include <exception>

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
    ferrovane::launcher::sayLastWords(why, "; the game stops", ", and what it did not save is lost");
    std::_Exit(EXIT_FAILURE);
}

/// Before the program's own static objects are made, as some of them allocate.
__attribute__((constructor(101))) void sayWhyOfEveryFaultThatIsNotCaught()
{
    std::set_terminate(sayWhyAndStop);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace ferrovane::launcher;
    try {
        const auto parsed = parseOptions(argc, argv);
        if (const int* status = std::get_if<int>(&parsed))
            return *status;
        return runGame(std::get<Options>(parsed)) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& failure) {
        sayLastWords(failure.what());
        return EXIT_FAILURE;
    }
}
