#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "runtime/storage/AtomicFile.h"

namespace dev {

// How the device and the extension write the files of the device folder, the one way: whole or
// not at all (a fresh temporary file beside the file, written, synced and renamed over it), so a
// failed write keeps the old file and leaves no temporary one. A temporary name already taken is
// passed over, so nothing is written through a link planted in the folder; a link at the file
// itself is replaced by the file.
class DeviceFiles {
  public:
    explicit DeviceFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Any thread. False, with the reason in `why`, when the file could not be written.
    bool write(const std::filesystem::path& path, const std::string& bytes, std::string& why) const;
    // Tests: what fills a temporary file (one that fails stands for a full disk).
    void setWriteBytes(rt::WriteBytes write);

    // At the start: removes what writes that never finished left in the device folder and the
    // folders in it (temporary files of writers that are gone, and "NAME.partialN" files of
    // earlier versions).
    void removeStaleTemporaries() const;

  private:
    const std::filesystem::path folder_;
    mutable std::mutex mutex_;
    rt::WriteBytes write_ = rt::writeAllBytes;
};

// Any thread: writes through the current device's files (a plain DeviceFiles once it ended).
bool writeDeviceFile(const std::filesystem::path& path, const std::string& bytes, std::string& why);

}  // namespace dev
