#include "packer/pack.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
try {
    std::string sources;
    std::string root;
    std::optional<std::string> userFolder;
    CLI::App program("Turns Ferrovane's text sources into the data root that the game reads.");
    program.add_option("SOURCE_DIR", sources, "The folder of sources")
        ->required()
        ->check(CLI::ExistingDirectory);
    program.add_option("DATA_ROOT", root,
                       "The folder to write. It is replaced whole, and only when every file was written");
    program.get_option("DATA_ROOT")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& folder) {
                return folder.empty()
                           ? "is empty: give the folder to write, a new one or an earlier data root"
                           : "";
            },
            ""));
    program
        .add_option("--open-levels", userFolder,
                    "Also write a settings file into this user folder, in which every level is open: "
                    "then play with ferrovane --data DATA_ROOT --user-dir USER_DIR")
        ->type_name("USER_DIR");
    CLI11_PARSE(program, argc, argv);

    const auto summary = ferrovane::packer::pack(sources, root, userFolder);
    std::cout << summary.text();
    return 0;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
