#include "runtime/storage/SharedObjectFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "runtime/core/Errors.h"
#include "runtime/storage/SideFile.h"

namespace rt {

namespace {

using json = nlohmann::json;

constexpr const char* kFormat = "bmx.sharedobject";
constexpr int kVersion = 1;
constexpr int kFlushErrorId = 2130;

Error flushError(const std::filesystem::path& path, const std::string& reason) {
    return Error(
        "Error #2130: Unable to flush SharedObject. (" + path.string() + ": " + reason + ")",
        kFlushErrorId);
}

std::string errnoText() {
    return std::strerror(errno);
}

json encodeValue(const Value& value, std::set<const void*>& open) {
    switch (value.type()) {
        case Value::Type::Undefined:
            return json{{"type", "undefined"}};
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Boolean:
            return value.asBoolean();
        case Value::Type::Int:
            return value.toInt();
        case Value::Type::Uint:
            return json{{"type", "uint"}, {"value", value.toUint()}};
        case Value::Type::Number: {
            double d = value.toNumber();
            if (std::isfinite(d))
                return d;
            return json{{"type", "Number"}, {"value", value.toString()}};
        }
        case Value::Type::String:
            return value.asString();
        case Value::Type::Date: {
            double t = value.dateTime();
            json time = std::isfinite(t) ? json(t) : json("NaN");
            return json{{"type", "Date"}, {"value", time}};
        }
        default:
            break;
    }
    const void* id = value.identity();
    if (!open.insert(id).second) {
        throw std::runtime_error("a value that contains itself cannot be stored");
    }
    json out;
    if (value.isArray()) {
        json elements = json::array();
        for (const Value& e : value.elements())
            elements.push_back(encodeValue(e, open));
        if (value.className() == "Array") {
            out = std::move(elements);
        } else {
            out = json{{"type", "Array"}, {"class", value.className()}, {"elements", elements}};
        }
    } else {
        json properties = json::object();
        for (const std::string& key : value.keys()) {
            properties[key] = encodeValue(value.get(key), open);
        }
        out = json{{"type", "Object"}, {"class", value.className()}, {"properties", properties}};
    }
    open.erase(id);
    return out;
}

double decodeNumberText(const json& j) {
    if (j.is_number())
        return j.get<double>();
    std::string s = j.get<std::string>();
    if (s == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (s == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    throw std::runtime_error("bad number \"" + s + "\"");
}

Value decodeArray(const json& elements, std::string className) {
    if (!elements.is_array())
        throw std::runtime_error("array elements are not a list");
    Value out = Value::array({}, std::move(className));
    for (const json& e : elements)
        out.push(SharedObjectFile::decode(e));
    return out;
}

// Writes all of text to fd, retrying interrupted and partial writes.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

json SharedObjectFile::encode(const Value& value) {
    std::set<const void*> open;
    return encodeValue(value, open);
}

Value SharedObjectFile::decode(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return Value::null();
        case json::value_t::boolean:
            return j.get<bool>();
        case json::value_t::string:
            return j.get<std::string>();
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: {
            if (j.is_number_unsigned() &&
                j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
                throw std::runtime_error("int out of range: " + j.dump());
            }
            std::int64_t i = j.get<std::int64_t>();
            if (i < std::numeric_limits<std::int32_t>::min() ||
                i > std::numeric_limits<std::int32_t>::max()) {
                throw std::runtime_error("int out of range: " + j.dump());
            }
            return static_cast<std::int32_t>(i);
        }
        case json::value_t::number_float:
            return j.get<double>();
        case json::value_t::array:
            return decodeArray(j, "Array");
        case json::value_t::object:
            break;
        default:
            throw std::runtime_error("unexpected JSON value " + j.dump());
    }
    const std::string type = j.at("type").get<std::string>();
    if (type == "undefined")
        return Value::undefined();
    if (type == "Number")
        return decodeNumberText(j.at("value"));
    if (type == "Date")
        return Value::date(decodeNumberText(j.at("value")));
    if (type == "uint") {
        const json& v = j.at("value");
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFu) {
            throw std::runtime_error("bad uint " + v.dump());
        }
        return static_cast<std::uint32_t>(v.get<std::uint64_t>());
    }
    if (type == "Array")
        return decodeArray(j.at("elements"), j.at("class").get<std::string>());
    if (type == "Object") {
        Value out = Value::object(j.at("class").get<std::string>());
        const json& properties = j.at("properties");
        if (!properties.is_object())
            throw std::runtime_error("properties are not an object");
        for (const auto& [key, v] : properties.items())
            out.set(key, decode(v));
        return out;
    }
    throw std::runtime_error("unknown value type \"" + type + "\"");
}

Value SharedObjectFile::load() const {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        if (ec)
            throw Error("cannot read local store " + path_.string() + ": " + ec.message());
        return Value::object();
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        throw Error("cannot read local store " + path_.string() + ": " + errnoText());
    }

    std::string problem;
    try {
        json doc = json::parse(text.str());
        if (!doc.is_object() || doc.value("format", "") != kFormat) {
            problem = "not a local store record";
        } else if (doc.value("version", 0) != kVersion) {
            problem = "unknown record version " + doc.value("version", json()).dump();
        } else {
            Value data = decode(doc.at("data"));
            if (data.isObject())
                return data;
            problem = "the data is not an object";
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }

    // Keep the damaged file for inspection under a name no flush will ever write to.
    const std::filesystem::path aside = freeSideName(path_, "corrupt-" + utcStamp());
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        throw Error("local store " + path_.string() + " is damaged (" + problem +
                    ") and could not be moved aside: " + ec.message());
    }
    std::cerr << "warning: local store " << path_.string() << " could not be read (" << problem
              << "); it was moved to " << aside.string() << " and the store starts empty\n";
    return Value::object();
}

void SharedObjectFile::save(const Value& data) const {
    std::string text;
    try {
        json doc = {{"format", kFormat}, {"version", kVersion}, {"data", encode(data)}};
        text = doc.dump(1) + "\n";
    } catch (const std::exception& e) {
        throw flushError(path_, e.what());
    }

    const std::filesystem::path dir = path_.parent_path().empty() ? "." : path_.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        throw flushError(path_, "cannot create " + dir.string() + ": " + ec.message());

    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = path_;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        throw flushError(path_, "cannot create " + tmp.string() + ": " + errnoText());
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    std::string reason = ok ? "" : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errnoText();
    }
    if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
        ok = false;
        reason = "cannot rename " + tmp.string() + ": " + errnoText();
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        throw flushError(path_, reason);
    }

    // Make the rename itself durable.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        throw flushError(path_, "cannot open " + dir.string() + ": " + errnoText());
    int synced = ::fsync(dirFd);
    int syncErrno = errno;
    ::close(dirFd);
    if (synced != 0 && syncErrno != EINVAL) {
        errno = syncErrno;
        throw flushError(path_, "cannot sync " + dir.string() + ": " + errnoText());
    }
}

void SharedObjectFile::remove() const {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    if (ec)
        throw Error("cannot remove local store " + path_.string() + ": " + ec.message());
}

}  // namespace rt
