#include "device/core/DeviceRecord.h"

#include <cstdint>
#include <limits>

#include "device/core/DeviceLog.h"
#include "runtime/storage/JsonDepth.h"
#include "runtime/storage/RegularFile.h"
#include "runtime/storage/SideFile.h"

namespace dev {

nlohmann::json parseOutsideJson(std::string_view text) {
    return rt::parseJsonWithin(text);
}

bool isInt64(const nlohmann::json& value) {
    return value.is_number_integer() &&
           (!value.is_number_unsigned() ||
            value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
}

DeviceRecord::DeviceRecord(std::filesystem::path path, std::string owner)
    : path_(std::move(path)), owner_(std::move(owner)) {}

std::optional<nlohmann::json> DeviceRecord::load() {
    rt::FileRead file = rt::readRegularFile(path_, maxBytes);
    if (file.outcome == rt::FileRead::Outcome::Missing)
        return std::nullopt;
    if (file.outcome == rt::FileRead::Outcome::Refused) {
        leaveUnread(file.reason);
        return std::nullopt;
    }
    try {
        return parseOutsideJson(file.text);
    } catch (const nlohmann::json::exception& e) {
        setAside("not JSON: " + std::string(e.what()).substr(0, 200));
    } catch (const std::runtime_error& e) {
        setAside(e.what());
    }
    return std::nullopt;
}

void DeviceRecord::setAside(const std::string& problem) {
    const std::filesystem::path aside = rt::freeSideName(path_, "corrupt-" + rt::utcStamp());
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        leaveUnread("it is damaged (" + problem +
                    ") and could not be moved aside: " + ec.message());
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
