// The committed level documents are exactly what the generator writes, run after run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads a whole file in binary; a missing or unreadable file gives an empty string, which the loop
// below treats as a failure.
std::string bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

// Runs the levelgen tool into a temporary folder and requires each of the fifteen outputs to equal
// its committed file; the test is skipped when the tool is not built.
TEST(LevelGenerator, RegeneratesTheCommittedDocumentsByteForByte) {
    const fs::path tool = fs::path(BMX_BINARY_DIR) / "tools" / "levelgen" / "levelgen";
    if (!fs::exists(tool))
        GTEST_SKIP() << "levelgen is not built";
    const TempFolder out("bmx-levelgen");
    const std::string command = tool.string() + " --out " + out.path().string();
    // A non-zero exit status from the tool stops the test before any file is compared.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int level = 1; level <= 15; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.xml", level);
        const std::string generated = bytesOf(out / name);
        ASSERT_FALSE(generated.empty()) << name;
        EXPECT_TRUE(generated == bytesOf(fs::path(BMX_SOURCE_DIR) / "levels" / name))
            << name << " differs from the committed file: run levelgen --out levels";
    }
}
