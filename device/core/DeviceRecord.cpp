/*
 * Reads a device record and decides what becomes of a bad one. load sweeps the record's stale
 * temporaries, reads it with the careful reader up to maxBytes and parses it under the depth
 * limit. A file the reader refuses stays where it is and marks the record left unread, so its
 * owner does not save over it. Text that fails to parse goes to setAside, which renames it beside
 * the record and falls back to leaving it unread when the rename fails. Each outcome but a missing
 * file ends in one log line.
 */
#include "device/core/DeviceRecord.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "device/core/DeviceCore.h"
#include "device/core/DeviceFiles.h"
#include "device/core/DeviceLog.h"
#include "runtime/storage/JsonDepth.h"
#include "runtime/storage/RegularFile.h"
#include "runtime/storage/SideFile.h"

namespace dev {

nlohmann::json parseOutsideJson(std::string_view text) {
    return rt::parseJsonWithin(text);
}

// Signed values always fit; an unsigned one fits only up to the int64 maximum, so
// 9223372036854775808 is refused.
bool isInt64(const nlohmann::json& value) {
    return value.is_number_integer() &&
           (!value.is_number_unsigned() ||
            value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
}

DeviceRecord::DeviceRecord(std::filesystem::path path, std::string owner)
    : path_(std::move(path)), owner_(std::move(owner)) {}

std::optional<nlohmann::json> DeviceRecord::load() {
    // Sweeping first means leftovers of an unfinished earlier write are gone before the record is
    // read.
    if (const auto core = DeviceCore::current())
        core->files().removeStaleTemporaries(path_);
    rt::FileRead file = readDeviceFile(path_, maxBytes);
    if (file.outcome == rt::FileRead::Outcome::Missing)
        return std::nullopt;
    if (file.outcome == rt::FileRead::Outcome::Refused) {
        leaveUnread(file.reason);
        return std::nullopt;
    }
    try {
        return parseOutsideJson(file.text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message is cut to 200 characters before it joins the reason and the log
        // line.
        setAside("not JSON: " + std::string(e.what()).substr(0, 200));
    } catch (const std::runtime_error& e) {
        // Thrown by the depth check for a document nested past its limit.
        setAside(e.what());
    }
    return std::nullopt;
}

void DeviceRecord::setAside(const std::string& problem) {
    const std::filesystem::path aside = rt::freeSideName(path_, "corrupt-" + rt::utcStamp());
    // Within the folder the record was read from: no folder on the way is followed as a link.
    const auto core = DeviceCore::current();
    const rt::Folder folder =
        core ? core->files().folder(path_.parent_path(), false) : rt::Folder::of(path_, false);
    // Both names resolve in the one opened folder, so the rename keeps the record beside where it
    // was read.
    if (!folder.isOpen() || ::renameat(folder.fd(), path_.filename().c_str(), folder.fd(),
                                       aside.filename().c_str()) != 0) {
        leaveUnread("it is damaged (" + problem + ") and could not be moved aside: " +
                    (folder.isOpen() ? std::string(std::strerror(errno)) : folder.why()));
        return;
    }
    log(owner_ + ": " + path_.string() + " could not be read (" + problem + "); it was moved to " +
        aside.string() + " and starts empty");
}

void DeviceRecord::leaveUnread(const std::string& reason) {
    leftUnread_ = true;
    log(owner_ + ": " + path_.string() + " was not read: " + reason +
        "; it is left as it is, starts empty and is not saved in this run");
}

}  // namespace dev
