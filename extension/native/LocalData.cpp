/*
 * Keeps the extension's files in the device's Documents folder: the saved network id and the
 * house-ad images. saveData and readData write and read the id record, readData splitting an
 * "INMOB:" record into the id and the ad type; fileExist checks an image and records its path in
 * the shared house-ad state. Each call looks the folder up anew through documentsFolder.
 */
#include "extension/native/LocalData.h"

#include <span>
#include <system_error>

#include "device/core/DeviceCore.h"
#include "device/core/DeviceFiles.h"
#include "device/core/DeviceLog.h"
#include "extension/native/NativeState.h"
#include "extension/native/ServerReplies.h"

namespace ext::native {

namespace fs = std::filesystem;

std::optional<fs::path> documentsFolder() {
    auto core = dev::DeviceCore::current();
    if (!core)
        return std::nullopt;
    const fs::path folder = core->folder() / "Documents";
    // Made and reached without following a link, so a link planted on the way leads nowhere.
    if (!core->files().folder(folder, true).isOpen())
        return std::nullopt;
    return folder;
}

void saveData(const std::string& text) {
    const auto folder = documentsFolder();
    if (!folder) {
        dev::log("saveData error:documentDirectory is nil!");
        return;
    }
    const fs::path path = *folder / DATA_FILE;
    dev::log(std::string("saveData:") + DATA_FILE);
    // The old file stays until the new one replaces it: a failed write keeps the saved id.
    std::string why;
    if (!dev::writeDeviceFile(path, text, why)) {
        dev::log("saveData error:" + path.string() + " can not be written! (" + why + ")");
        return;
    }
    dev::log("saveData done!");
}

void readData(NativeState& state) {
    const auto folder = documentsFolder();
    if (!folder) {
        dev::log("readData error:documentsDirectory is nil!");
        return;
    }
    const fs::path path = *folder / DATA_FILE;
    rt::FileRead read = dev::readDeviceFile(path, MAX_DATA_BYTES);
    if (read.outcome == rt::FileRead::Outcome::Missing) {
        dev::log("readData error:" + path.string() + " is not exist!!");
        return;
    }
    if (read.outcome == rt::FileRead::Outcome::Refused) {
        dev::log("readData error:" + path.string() + " is not read: " + read.reason);
        return;
    }
    std::string id = std::move(read.text);
    // A record that is not valid UTF-8 leaves the saved id as it was.
    if (!isUtf8(id)) {
        dev::log("readData error:ReadID is nil!");
        return;
    }
    // A record such as "INMOB:123" is stored as "123" with adType set to AD_INMOBI; any other
    // record leaves adType as it was.
    if (id.rfind(INMOBI_PREFIX, 0) == 0) {
        id = id.substr(6);
        state.banner.adType = AD_INMOBI;
    }
    state.banner.savedNetworkId.set(id);
    dev::log("readData done:" + id);
}

bool fileExist(NativeState& state, const std::string& fileName) {
    const auto folder = documentsFolder();
    if (!folder) {
        dev::log("[fileExist]:documentsDirectory = nil!");
        return false;
    }
    const fs::path path = *folder / fileName;
    // Recorded before the check, so even a missing or deleted image leaves hAdImagePath naming
    // where it belongs.
    state.houseAds.hAdImagePath.set(path.string());
    std::error_code ec;
    if (!fs::exists(path, ec))
        return false;
    const auto size = fs::file_size(path, ec);
    // A file of 1024 bytes or fewer is deleted, as is one whose size cannot be read; a failed
    // removal is ignored.
    if (!ec && size > 1024)
        return true;
    if (ec)
        dev::log("[fileExist]:" + path.string() + " has no attributes!!");
    else
        dev::log("[fileExist]:" + path.string() + " size <= 2Kbytes!!");
    fs::remove(path, ec);
    return false;
}

}  // namespace ext::native
