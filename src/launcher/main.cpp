#include "launcher/run.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace ferrovane::launcher;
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
