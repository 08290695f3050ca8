#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Which folders of the source tree may include which: the layers of the program, and the order of
// the game's own folders, read from the quoted #include lines of every .h and .cpp file.
namespace layers {

// A layer folder and what its files may include: every header under a folder of `may` (a path
// ending in '/') or one named header, except what lies under a folder of `mayNot`. A file
// obeys the rule of the longest layer folder its path starts with; a file under no layer folder
// (executables, tools, tests) may include anything that exists.
struct LayerRule {
    std::string folder;
    std::vector<std::string> may;
    std::vector<std::string> mayNot;
    std::string why;
};

const std::vector<LayerRule>& layerRules();

// The game's folders from the ground up: a folder includes only itself and folders below it.
const std::vector<std::string>& gameFolderOrder();

struct Violation {
    std::string file;  // relative to the source root
    int line = 0;
    std::string header;
    std::string why;

    // "file:line: file may not include header (why)"; "file:line: why" for a rule of no header,
    // "file: why" for a stale exception.
    std::string text() const;
};

// The .h and .cpp files under root, relative to it and sorted, hidden folders and build trees
// left out.
std::vector<std::string> sourceFiles(const std::filesystem::path& root);

// Checks every quoted include of the .h and .cpp files under root (hidden folders and build
// trees left out) against the layer rules and the game's folder order, and that it names a file
// that exists under root or under one of `generatedRoots` (headers the build writes, such as the
// symbol classes made from the catalogue). Layer and order breaks in a file listed in `tolerated`
// are let through; a tolerated file that breaks none is reported itself, so the list cannot outlive
// its reason.
std::vector<Violation> checkIncludes(const std::filesystem::path& root,
                                     const std::set<std::string>& tolerated = {},
                                     const std::vector<std::filesystem::path>& generatedRoots = {});

}  // namespace layers
