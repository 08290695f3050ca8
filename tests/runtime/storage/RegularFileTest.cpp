// Opening a file of outside origin to append to: a pipe or a device never blocks the caller and
// is never written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/storage/RegularFile.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(RegularFile, AppendingRefusesAPipeWithOrWithoutAReaderAndADevice) {
    TempFolder folder;
    const auto pipe = folder / "device.log";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // No reader: opening for writing would wait for one.
    EXPECT_EQ(rt::openRegularFileToAppend(pipe), -1);
    // A reader: it opens, and is refused for what it is.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    errno = 0;
    EXPECT_EQ(rt::openRegularFileToAppend(pipe), -1);
    EXPECT_EQ(errno, EINVAL);
    ::close(reader);

    const auto device = folder / "null.log";
    std::filesystem::create_symlink("/dev/null", device);
    EXPECT_EQ(rt::openRegularFileToAppend(device), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST(RegularFile, AppendingToAFileAddsToItsEndAndMakesAMissingOne) {
    TempFolder folder;
    const auto file = folder / "device.log";
    for (const char* line : {"one\n", "two\n"}) {
        const int fd = rt::openRegularFileToAppend(file);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, line, 4), 4);
        ::close(fd);
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\ntwo\n");
}

}  // namespace
