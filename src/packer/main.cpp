#include "packer/pack.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
try {
    std::string sources;
    std::string root;
    CLI::App program("Turns Ferrovane's text sources into the data root that the game reads.");
    program.add_option("SOURCE_DIR", sources, "The folder of sources")
        ->required()
        ->check(CLI::ExistingDirectory);
    program.add_option("DATA_ROOT", root, "The folder to write; files in it are replaced")->required();
    CLI11_PARSE(program, argc, argv);

    ferrovane::packer::pack(sources, ferrovane::packer::DataRoot(root));
    return 0;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
