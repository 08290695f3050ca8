#include "device/core/DeviceFiles.h"

#include <set>
#include <stdexcept>
#include <string_view>

#include "device/core/DeviceCore.h"
#include "runtime/storage/TempFiles.h"

namespace dev {

namespace fs = std::filesystem;

namespace {

// "NAME.partialN": the temporary files earlier versions wrote house-ad pictures and the data
// file through.
bool isOldPartial(std::string_view name) {
    const auto at = name.rfind(".partial");
    if (at == std::string_view::npos || at == 0)
        return false;
    const std::string_view digits = name.substr(at + 8);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

void sweep(const fs::path& folder) {
    std::set<fs::path> targets;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isOldPartial(name)) {
            // A link is removed itself, never what it names.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        } else if (const auto at = name.find(".tmp-"); at != std::string::npos && at > 0) {
            targets.insert(folder / name.substr(0, at));
        }
    }
    for (const fs::path& target : targets)
        rt::removeStaleTempFiles(target);
}

}  // namespace

bool DeviceFiles::write(const fs::path& path, const std::string& bytes, std::string& why) const {
    rt::WriteBytes write;
    {
        std::lock_guard lock(mutex_);
        write = write_;
    }
    try {
        rt::writeFileAtomically(path, bytes, write);
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

void DeviceFiles::setWriteBytes(rt::WriteBytes write) {
    std::lock_guard lock(mutex_);
    write_ = std::move(write);
}

void DeviceFiles::removeStaleTemporaries() const {
    sweep(folder_);
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Folders of the device's own only: a link to a folder elsewhere is not walked.
        if (it->symlink_status(typeError).type() == fs::file_type::directory)
            sweep(it->path());
    }
}

bool writeDeviceFile(const fs::path& path, const std::string& bytes, std::string& why) {
    if (const auto core = DeviceCore::current())
        return core->files().write(path, bytes, why);
    // A thread finishing after its device ended.
    return DeviceFiles(path.parent_path()).write(path, bytes, why);
}

}  // namespace dev
