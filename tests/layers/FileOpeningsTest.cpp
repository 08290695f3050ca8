// The careful road is the only road: outside the reader, the atomic write and the named
// exceptions, no code opens a path itself; a small tree with one opening of each kind shows that
// the check catches exactly those.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layers/FileOpenings.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(FileOpenings, SourceTreeOpensPathsOnlyOnTheCarefulRoad) {
    for (const auto& violation :
         layers::checkFileOpenings(BMX_SOURCE_DIR, layers::openingExceptions()))
        ADD_FAILURE() << violation.text();
}

TEST(FileOpenings, FixtureTreeReportsEachOpeningOutsideTheExceptions) {
    TempFolder root("bmx-openings");
    const auto file = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    file("game/app/Stream.cpp", "void f() {\n    std::ifstream in(path);\n}\n");
    file("game/app/Out.cpp", "std::ofstream out(file, std::ios::binary);\n");
    file("device/Old.cpp", "FILE* f = fopen(name, \"rb\");\n");
    file("device/Posix.cpp", "int fd = ::open(path.c_str(), O_RDONLY);\n");
    file("device/Bare.cpp", "int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);\n");
    file("extension/native/Walk.cpp", "for (auto& e : fs::recursive_directory_iterator(d)) {}\n");
    file("runtime/render/Shot.cpp", "cairo_surface_write_to_png(surface, path.c_str());\n");
    // Not openings: a method of that name, a comment, a qualified open of a class.
    file("device/Fine.cpp",
         "bool LogFile::open() {\n    log.open();\n    // std::ifstream is not used here\n"
         "    rt::Folder::open(root, below, true);\n}\n");
    // Let through by an exception; the second exception covers nothing, so it is reported.
    file("runtime/storage/RegularFile.cpp", "int fd = ::openat(dir, name, O_RDONLY);\n");
    file("build/release/CMakeCache.txt", "");
    file("build/release/Made.cpp", "std::ifstream in(path);\n");

    const std::string why =
        "): read through runtime/storage/RegularFile, write through runtime/storage/AtomicFile, "
        "or add an exception with its reason";
    std::vector<std::string> expected = {
        "device/Bare.cpp:1: opens a path itself (a POSIX open call" + why,
        "device/Old.cpp:1: opens a path itself (fopen" + why,
        "device/Posix.cpp:1: opens a path itself (a POSIX open call" + why,
        "extension/native/Walk.cpp:1: opens a path itself (a walk of a folder" + why,
        "game/app/Out.cpp:1: opens a path itself (a file stream" + why,
        "game/app/Stream.cpp:2: opens a path itself (a file stream" + why,
        "runtime/render/Shot.cpp:1: opens a path itself (a library call that opens a file by "
        "name" +
            why,
        "tools/: listed as an exception but opens no path; drop it",
    };
    std::vector<std::string> found;
    for (const auto& violation : layers::checkFileOpenings(
             root.path(), {{"runtime/storage/RegularFile.cpp", "the reader"}, {"tools/", "tools"}}))
        found.push_back(violation.text());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace
