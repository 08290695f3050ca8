/*
 * Reads and writes files under a root folder through rt::Folder handles. Writes are atomic and
 * clear stale temporaries first. The free functions go through the calling thread's device when
 * there is one.
 */
#include "device/core/DeviceFiles.h"

#include <cerrno>
#include <stdexcept>

#include "device/core/DeviceCore.h"
#include "runtime/storage/TempFiles.h"

namespace dev {

namespace fs = std::filesystem;

rt::Folder DeviceFiles::folder(const fs::path& folder, bool create) const {
    return rt::Folder::within(root_, folder, create);
}

bool DeviceFiles::write(const fs::path& path, const std::string& bytes, std::string& why) const {
    rt::WriteBytes write;
    {
        std::lock_guard lock(mutex_);
        write = write_;
    }
    std::lock_guard writing(writing_);
    const rt::Folder at = folder(path.parent_path(), true);
    try {
        rt::removeStaleTempFiles(at, path.filename());
        rt::writeFileAtomically(at, path.filename(), bytes, write);
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

rt::FileRead DeviceFiles::read(const fs::path& path, std::size_t limit) const {
    const rt::Folder at = folder(path.parent_path(), false);
    if (at.isOpen())
        return rt::readRegularFile(at, path.filename(), limit);
    // A missing folder reads like a missing file; any other failure to open it is Refused, with
    // its reason.
    if (at.error() == ENOENT)
        return rt::FileRead{};
    return rt::FileRead{rt::FileRead::Outcome::Refused, {}, at.why()};
}

void DeviceFiles::setWriteBytes(rt::WriteBytes write) {
    std::lock_guard lock(mutex_);
    write_ = std::move(write);
}

void DeviceFiles::removeStaleTemporaries(const fs::path& path) const {
    std::lock_guard writing(writing_);
    rt::removeStaleTempFiles(folder(path.parent_path(), false), path.filename());
}

bool writeDeviceFile(const fs::path& path, const std::string& bytes, std::string& why) {
    if (const auto core = DeviceCore::current())
        return core->files().write(path, bytes, why);
    // A thread finishing after its device ended.
    return DeviceFiles(path.parent_path()).write(path, bytes, why);
}

rt::FileRead readDeviceFile(const fs::path& path, std::size_t limit) {
    const auto core = DeviceCore::current();
    const fs::path below = core ? path.lexically_relative(core->files().root()) : fs::path();
    // With root /data, /data/device/p/x.json goes through the device's files. /tmp/a gives
    // "../tmp/a" and an unrelated path gives an empty result; both are read straight by path, as
    // is any path when no device is found.
    if (below.empty() || *below.begin() == "..")
        return rt::readRegularFile(path, limit);
    return core->files().read(path, limit);
}

}  // namespace dev
