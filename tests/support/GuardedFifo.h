#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

// A named pipe planted where a file is read, which cannot hang the test should the reader open
// it after all: a writer waits for a reader, hands it one byte and closes, so a reader that opens
// the pipe reads "x" to its end (and the test fails on what it read) instead of waiting forever.
// At the end the writer is released by a reader of the test's own, so the pipe stays in place
// while its guard lives.
class GuardedFifo {
  public:
    explicit GuardedFifo(std::filesystem::path path) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo " + path_.string());
        writer_ = std::thread([path = path_] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t n = ::write(fd, "x", 1);
                ::close(fd);
            }
        });
    }
    ~GuardedFifo() {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // The pipe is gone: its writer cannot be released, and is left waiting.
            writer_.detach();
            return;
        }
        writer_.join();
        ::close(fd);
    }
    GuardedFifo(const GuardedFifo&) = delete;
    GuardedFifo& operator=(const GuardedFifo&) = delete;

  private:
    std::filesystem::path path_;
    std::thread writer_;
};
