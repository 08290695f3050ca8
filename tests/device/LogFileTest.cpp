/*
 * Tests of LogFile. `printable` should turn any line into one line of printable text, with control
 * characters and broken UTF-8 written as \xNN, and a long line cut with a note of its full length.
 * `write` should append lines and roll the file to device.log.1 at `rollBytes`. A log path that is
 * a link, a pipe, a hard link or under a linked folder should be refused with one warning on
 * stderr. Running into a file size limit should stop the log, not the process.
 */
#include "device/core/LogFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using dev::LogFile;

// Reads the file's bytes whole; binary, so no newline is changed on the way in.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFileTest, ALineIsWrittenAsPrintableTextOnOneLine) {
    // Newline and carriage return become spaces, while tab and well-formed multibyte UTF-8 pass
    // through unchanged.
    const struct {
        std::string line, written;
    } cases[] = {
        {"cmd: Rate5Star", "cmd: Rate5Star"},
        {"title: 小林 Søren\ttab", "title: 小林 Søren\ttab"},
        {"two\nlines\r", "two lines "},
        // A terminal's escape sequence and other control characters.
        {"id \x1B[2J\x1B]0;owned\x07 end", "id \\x1B[2J\\x1B]0;owned\\x07 end"},
        {std::string("nul \0 del \x7F", 11), "nul \\x00 del \\x7F"},
        // Broken UTF-8: a lone lead byte, a stray continuation, an overlong form, a surrogate,
        // beyond U+10FFFF, a C1 control character (CSI).
        {"a\xC3 b\x80 c\xC0\x80 d\xED\xA0\x80 e\xF4\x90\x80\x80 f\xC2\x9B",
         "a\\xC3 b\\x80 c\\xC0\\x80 d\\xED\\xA0\\x80 e\\xF4\\x90\\x80\\x80 f\\xC2\\x9B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogFile::printable(c.line), c.written) << c.line;
}

TEST(LogFileTest, ALongLineIsCutAndSaysHowLongItWas) {
    // 8 << 20 is 8,388,608 bytes, far over `maxLineBytes`, so the line must be cut.
    const std::string id(8 << 20, 'i');
    const std::string written = LogFile::printable("inmobi id:" + id);
    // The 10-byte prefix counts toward `maxLineBytes`, so 10 fewer 'i's are kept, and the total
    // reported includes it: 8,388,608 + 10 = 8,388,618 bytes.
    EXPECT_EQ(written, "inmobi id:" + std::string(LogFile::maxLineBytes - 10, 'i') + "... (" +
                           std::to_string(id.size() + 10) + " bytes in all)");
}

TEST(LogFileTest, TheLogRollsAtItsSizeKeepingTheLastPart) {
    TempFolder dir("bmx-log");
    LogFile log(dir / "device.log");
    const std::string line(999, 'x');  // 1000 bytes with its newline
    // Twice `rollBytes` in 1000-byte lines, plus 10 more, is enough to make the log roll more than
    // once.
    const std::size_t lines = 2 * LogFile::rollBytes / 1000 + 10;
    for (std::size_t i = 0; i < lines; ++i)
        log.write(i + 1 == lines ? "last" : line);
    const auto size = fs::file_size(dir / "device.log");
    // The live file never grows past the limit before it rolls.
    EXPECT_LE(size, LogFile::rollBytes);
    EXPECT_LE(fs::file_size(dir / "device.log.1"), LogFile::rollBytes);
    // The rolled file is within one line of full, so a roll happens only when the next line would
    // not fit.
    EXPECT_GT(fs::file_size(dir / "device.log.1"), LogFile::rollBytes - 1000);
    const std::string text = fileText(dir / "device.log");
    // The newest lines stay at the end of the live file, in the order they were written.
    EXPECT_TRUE(text.ends_with(line + "\nlast\n"));
}

// A log must be a file of its own inside the data folder: what would lead its lines elsewhere is
// left alone, with one line on stderr.
TEST(LogFileTest, ALogThatIsNoFileOfItsOwnIsLeftAlone) {
    const struct {
        std::string label;
        std::function<void(const fs::path& log, const fs::path& outside)> plant;
        std::string reason;
    } cases[] = {
        {"link",
         [](const fs::path& log, const fs::path& outside) { fs::create_symlink(outside, log); },
         "it is a symbolic link"},
        // A pipe without a reader would hold the open for ever.
        {"pipe",
         [](const fs::path& log, const fs::path&) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); },
         "it is not a plain file"},
        {"hard link",
         [](const fs::path& log, const fs::path& outside) { fs::create_hard_link(outside, log); },
         "it has other names too (a hard link), so it is not a file of its own"},
        {"folder linked outside",
         [](const fs::path& log, const fs::path& outside) {
             // Replaces the "device" folder itself with a link to the outside folder, so the log
             // reaches outside through a parent; for this reason `folder` is not created below.
             fs::create_directory_symlink(outside.parent_path(), log.parent_path());
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder root("bmx-log");
        TempFolder elsewhere("bmx-outside");
        const fs::path outside = elsewhere / "device.log";
        // Known content outside the data folder; it must be unchanged after the writes.
        std::ofstream(outside) << "mine\n";
        const fs::path folder = root / "device" / "phone";
        fs::create_directories(folder.parent_path());
        if (c.label != "folder linked outside")
            fs::create_directory(folder);
        const fs::path path = folder / "device.log";
        c.plant(path, outside);
        testing::internal::CaptureStderr();
        {
            // The second argument is the data folder whose path down to the log is checked for
            // links.
            LogFile log(path, root.path());
            log.write("one");
            log.write("two");
        }
        const std::string said = testing::internal::GetCapturedStderr();
        // An empty reason marks the folder case, whose message names the linked folder.
        const std::string reason = c.reason.empty() ? "the folder " + folder.string() +
                                                          " on its way is a symbolic link, which "
                                                          "is not followed"
                                                    : c.reason;
        // Two writes, yet exactly one warning: the log is refused once and then stays silent.
        EXPECT_EQ(said,
                  "warning: device log " + path.string() + " is not written: " + reason + "\n");
        EXPECT_EQ(fileText(outside), "mine\n");
    }
}

TEST(LogFileTest, AFileSizeLimitStopsTheLogNotTheProgram) {
    TempFolder dir("bmx-log");
    const fs::path file = dir / "device.log";
    // In a child of its own, so the limit and what it does to the process stay there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With RLIMIT_FSIZE exceeded, the process gets SIGXFSZ, and by default that signal ends
        // it.
        const rlimit limit{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::close(2);  // the one warning goes nowhere
        LogFile log(file);
        // 100 lines of 101 bytes come to 10,100 bytes, about five times the limit.
        for (int i = 0; i < 100; ++i)
            log.write(std::string(100, 'x'));
        ::_exit(7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An end by signal would mean the limit killed the program instead of stopping the log.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // Exit code 7 shows the child ran all the way to its own `_exit`.
    EXPECT_EQ(WEXITSTATUS(status), 7);
    // Nothing past the limit reaches the file.
    EXPECT_LE(fs::file_size(file), 2048u);
}

}  // namespace
