/*
 * Reads the command line, runs the packer once and prints its summary.
 */
#include "packer/pack.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

namespace {

/// Refuses an empty name, which names no folder at all.
CLI::Validator namesAFolder(std::string cure)
{
    // CLI11 takes an empty answer as a pass and any other text as the error to show. The cure is
    // captured by value because the validator outlives this call.
    return CLI::Validator(
        [cure](const std::string& folder) { return folder.empty() ? "is empty: " + cure : ""; }, "");
}

} // namespace

// The try block is the whole body, so a failure anywhere in it ends in a message and exit code 1.
// The handler for filesystem errors must stay first, because std::exception is their base and
// would catch them too.
int main(int argc, char** argv)
try {
    std::string sources;
    std::string root;
    // Stays without a value unless the option is given.
    std::optional<std::string> userFolder;
    CLI::App program("Turns Ferrovane's text sources into the data root that the game reads.");
    program.add_option("SOURCE_DIR", sources, "The folder of sources")
        ->required()
        ->check(CLI::ExistingDirectory);
    program
        .add_option("DATA_ROOT", root,
                    "The folder to write. It is replaced whole, only when every file was written, and only "
                    "while it holds nothing but what an earlier pack wrote there")
        ->required()
        ->check(namesAFolder("give the folder to write, a new one or an earlier data root"));
    program
        .add_option("--open-levels", userFolder,
                    "Also write a settings file into this user folder, in which every level is open: "
                    "then play with ferrovane --data DATA_ROOT --user-dir USER_DIR")
        ->type_name("USER_DIR")
        ->check(namesAFolder("give the user folder to write the settings file into"));
    // Returns from main on a bad argument or a call for help, so the packing below starts only
    // with arguments that passed their checks.
    CLI11_PARSE(program, argc, argv);

    const auto summary = ferrovane::packer::pack(sources, root, userFolder);
    std::cout << summary.text();
    return 0;
} catch (const std::filesystem::filesystem_error& error) {
    // The library's own words name the call that failed; the author needs the file and the reason.
    if (error.path1().empty())
        std::cerr << error.what() << '\n';
    else
        std::cerr << error.path1().string() << ": " << error.code().message() << '\n';
    return 1;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
