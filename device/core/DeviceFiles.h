#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/Folder.h"
#include "runtime/storage/RegularFile.h"

namespace dev {

// How the device and the extension reach the files of the device folder, the one way. The
// folders below the data folder (the root, as the player gave it) are opened without following
// links, so a link planted on the way (device/phone/Documents to a folder elsewhere) makes the
// file unreachable instead of leading the device outside. A file is written whole or not at all
// (a fresh temporary file beside it, written, synced and renamed over it), so a failed write
// keeps the old file and leaves no temporary one; a temporary name already taken is passed over,
// so nothing is written through a link planted in the folder, and a link at the file itself is
// replaced by the file. A file is read by the careful reader (a plain file only, of at most the
// size its kind may have).
class DeviceFiles {
  public:
    // root: the data folder, which holds the device folder.
    explicit DeviceFiles(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }

    // Any thread. False, with the reason in `why`, when the file could not be written. The
    // temporary files earlier writes of this file left (see removeStaleTemporaries) go first.
    bool write(const std::filesystem::path& path, const std::string& bytes, std::string& why) const;
    // Any thread: the file, read as rt::readRegularFile reads it.
    rt::FileRead read(const std::filesystem::path& path, std::size_t limit) const;
    // Any thread: the folder, reached from the root without following a link; `create` makes
    // what is missing of it.
    rt::Folder folder(const std::filesystem::path& folder, bool create) const;
    // Tests: what fills a temporary file (one that fails stands for a full disk).
    void setWriteBytes(rt::WriteBytes write);

    // Removes what writes of this file that never finished left: its temporary files whose
    // writer is gone (see rt::removeStaleTempFiles). Only files the device writes are named
    // here, so nothing of anyone else's is touched.
    void removeStaleTemporaries(const std::filesystem::path& path) const;

  private:
    const std::filesystem::path root_;
    mutable std::mutex mutex_;
    // Held across a write and its sweep: no write of this process is under way when a sweep
    // takes this process's own temporaries for leftovers.
    mutable std::mutex writing_;
    rt::WriteBytes write_ = rt::writeAllBytes;
};

// Any thread: writes through the current device's files (a plain DeviceFiles once it ended).
bool writeDeviceFile(const std::filesystem::path& path, const std::string& bytes, std::string& why);
// Any thread: reads through the current device's files (the careful reader alone, for a file
// outside the device's data folder or once the device ended).
rt::FileRead readDeviceFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace dev
