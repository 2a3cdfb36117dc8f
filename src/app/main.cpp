// The doubleroll program: for now it only introduces itself; the game's command line grows here.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"doubleroll: numbered balls slide and merge on small walled boards.", "doubleroll"};
    app.set_version_flag("--version", std::string{"doubleroll "} + DOUBLEROLL_VERSION);
    CLI11_PARSE(app, argc, argv);

    std::cout << app.help();
    return 0;
}
