// bmx: the game. Parses the command line and picks a backend.
#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"bmx: a side-scrolling BMX stunt game"};
    bool headless = false;
    app.add_flag("--headless", headless, "Step frames without a window");
    CLI11_PARSE(app, argc, argv);
    std::puts(headless ? "bmx: headless run" : "bmx: window run");
    return 0;
}
