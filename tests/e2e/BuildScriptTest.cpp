// scripts/build.sh, as ./play runs it, in a tree of its own with a stand-in for cmake on the
// PATH: the stand-in logs each call and prints what a Makefile build prints (or fails as a
// broken build does when the file `fail` exists).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFakeCmake = R"(#!/usr/bin/env bash
echo "$*" >> "$CMAKE_CALLS"
if [[ $1 == --preset ]]; then
  mkdir -p "build/$2" && touch "build/$2/CMakeCache.txt"
  echo "-- Configuring done"
  exit 0
fi
echo "Scanning dependencies of target bmx_runtime"
echo "[  7%] Building CXX object runtime/CMakeFiles/bmx_runtime.dir/Unity/unity_0_cxx.cxx.o"
echo "[ 50%] Built target bmx_runtime"
if [[ -e fail ]]; then
  echo "game/app/Main.cpp:12:5: error: 'x' was not declared in this scope" >&2
  echo "make[2]: *** [game/CMakeFiles/bmx_game.dir/build.make:76: x.o] Error 1"
  exit 2
fi
echo "[ 93%] Linking CXX executable bmx"
echo "[100%] Built target bmx"
)";

class BuildScript : public testing::Test {
  protected:
    BuildScript() {
        fs::create_directories(dir_ / "tree" / "scripts");
        fs::create_directories(dir_ / "tree" / "game");
        fs::create_directories(dir_ / "bin");
        fs::copy_file(fs::path(BMX_SOURCE_DIR) / "scripts" / "build.sh",
                      dir_ / "tree" / "scripts" / "build.sh");
        std::ofstream(dir_ / "tree" / "CMakePresets.json") << "{}\n";
        std::ofstream(dir_ / "tree" / "game" / "Main.cpp") << "int main() {}\n";
        std::ofstream(dir_ / "bin" / "cmake") << kFakeCmake;
        fs::permissions(dir_ / "bin" / "cmake", fs::perms::owner_all, fs::perm_options::add);
    }

    // Runs the script for bmx: its exit code, what it printed in `output`, the cmake calls it
    // made in `calls`.
    int build(std::string& output, std::string& calls) {
        fs::remove(dir_ / "calls");
        const int code =
            runShell("cd " + (dir_ / "tree").string() + " && PATH=" + (dir_ / "bin").string() +
                         ":$PATH CMAKE_CALLS=" + (dir_ / "calls").string() +
                         " scripts/build.sh release bmx </dev/null",
                     dir_ / "out.txt", output);
        calls = fs::exists(dir_ / "calls") ? fileText(dir_ / "calls") : "";
        return code;
    }

    // Runs the script for bmx on a terminal of the given width (script(1) gives it one); what the
    // terminal received.
    std::string buildOnTerminal(int columns) {
        fs::remove(dir_ / "tree" / "build" / "release" / ".built-bmx");
        const std::string inner =
            "stty cols " + std::to_string(columns) + " rows 24; scripts/build.sh release bmx";
        std::string output;
        EXPECT_EQ(
            runShell("cd " + (dir_ / "tree").string() + " && PATH=" + (dir_ / "bin").string() +
                         ":$PATH CMAKE_CALLS=" + (dir_ / "calls").string() + " script -qec '" +
                         inner + "' /dev/null </dev/null",
                     dir_ / "out.txt", output),
            0)
            << output;
        return output;
    }

    TempFolder dir_{"bmx-build-script"};
};

// On a terminal the progress is one line rewritten in place: it fits the terminal's width (one
// column short, so it never wraps), and the name of what is built keeps its room whatever else
// must be cut.
TEST_F(BuildScript, OnATerminalTheProgressLineFitsTheWidthAndShowsTheName) {
    for (const int columns : {80, 40, 200}) {
        SCOPED_TRACE(columns);
        const std::string output = buildOnTerminal(columns);
        std::vector<std::string> statuses;
        // Each status follows a carriage return and an erase to the end of the line.
        const std::string rewrite = "\r\033[K";
        for (auto at = output.find(rewrite); at != std::string::npos;) {
            const auto from = at + rewrite.size();
            const std::string status =
                output.substr(from, output.find_first_of("\r\n", from) - from);
            if (!status.empty())  // the last erase leaves the line empty
                statuses.push_back(status);
            at = output.find(rewrite, from);
        }
        ASSERT_EQ(statuses.size(), 2u) << output;
        EXPECT_EQ(statuses[0].rfind("build: 7% unity_0_cxx.cxx.o", 0), 0u) << statuses[0];
        EXPECT_EQ(statuses[1].rfind("build: 93% bmx", 0), 0u) << statuses[1];
        for (const std::string& status : statuses)
            EXPECT_LT(status.size(), static_cast<std::size_t>(columns)) << status;
        // Where the width allows, the line also says what is built where, and that it is slow
        // the first time.
        if (columns == 200) {
            EXPECT_NE(statuses[0].find("(bmx in build/release; the first build takes several "
                                       "minutes)"),
                      std::string::npos)
                << statuses[0];
        }
    }
}

TEST_F(BuildScript, ShowsProgressAndErrorsAndSkipsAnUnchangedTree) {
    std::string output, calls;
    ASSERT_EQ(build(output, calls), 0) << output;
    EXPECT_TRUE(std::regex_match(
        calls, std::regex("--preset release\n--build build/release -j [0-9]+ --target bmx\n")))
        << calls;
    // What is built, where, that it takes minutes the first time, and how far it got; none of
    // make's own lines.
    EXPECT_NE(output.find("build: bmx in build/release (the first build takes several minutes)"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("build: 7%"), std::string::npos) << output;
    EXPECT_NE(output.find("build: 93%"), std::string::npos) << output;
    for (const char* chatter : {"Built target", "Scanning", "Configuring"})
        EXPECT_EQ(output.find(chatter), std::string::npos) << chatter << " in " << output;

    // Nothing changed: nothing runs.
    ASSERT_EQ(build(output, calls), 0) << output;
    EXPECT_EQ(calls, "");
    EXPECT_EQ(output, "");

    // A changed source is built, without configuring again; a failing build shows its errors and
    // is tried again the next time.
    std::ofstream(dir_ / "tree" / "game" / "Main.cpp") << "int main() { x; }\n";
    std::ofstream(dir_ / "tree" / "fail");
    EXPECT_EQ(build(output, calls), 2) << output;
    EXPECT_EQ(calls.find("--preset"), std::string::npos) << calls;
    EXPECT_NE(calls.find("--build"), std::string::npos) << calls;
    EXPECT_NE(output.find("Main.cpp:12:5: error: 'x' was not declared in this scope"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("make[2]: *** ["), std::string::npos) << output;
    fs::remove(dir_ / "tree" / "fail");
    ASSERT_EQ(build(output, calls), 0) << output;
    EXPECT_NE(calls.find("--build"), std::string::npos) << calls;
}

}  // namespace
