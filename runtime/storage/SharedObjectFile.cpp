/*
 * Converts a store's data between Values and the JSON record format, and moves that record between
 * memory and disk. encodeValue and decodeValue recurse over the value tree, carrying how many JSON
 * containers enclose the current one, so that checkOutputDepth holds both directions to maxDepth.
 * load reads the file with readRegularFile, parses it with parseRecord and moves a damaged file
 * aside. save encodes the data, checks its size, resolves a link with saveTarget and writes
 * atomically. unreadReason_ is cleared at the start of each load and set through leaveUnread;
 * while it is set, save and remove refuse to act.
 */
#include "runtime/storage/SharedObjectFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>

#include "runtime/core/Errors.h"
#include "runtime/core/PrintableText.h"
#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/JsonDepth.h"
#include "runtime/storage/RegularFile.h"
#include "runtime/storage/SideFile.h"
#include "runtime/storage/TempFiles.h"

namespace rt {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kFormat = "bmx.sharedobject";
constexpr int kVersion = 1;
constexpr int kFlushErrorId = 2130;

// Every save failure takes this form, with the path and the reason in parentheses and id 2130,
// whichever step failed.
Error flushError(const fs::path& path, const std::string& reason) {
    return Error(
        "Error #2130: Unable to flush SharedObject. (" + path.string() + ": " + reason + ")",
        kFlushErrorId);
}

std::string tooDeep() {
    return "nested deeper than " + std::to_string(SharedObjectFile::maxDepth) + " levels";
}

std::string tooLarge(std::uintmax_t bytes) {
    // The limit is shown in whole megabytes: 16 * 1024 * 1024 / (1024 * 1024) is 16, so a
    // 17825792-byte text reads "it is 17825792 bytes, more than the 16 MB a record may hold".
    return "it is " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(SharedObjectFile::maxRecordBytes / (1024 * 1024)) +
           " MB a record may hold";
}

// nesting: how many JSON arrays and objects hold a container of the output, itself included.
void checkOutputDepth(int nesting) {
    if (nesting > SharedObjectFile::maxDepth)
        throw std::runtime_error("the value is " + tooDeep());
}

// enclosing: how many JSON arrays and objects hold the JSON this value becomes.
json encodeValue(const Value& value, std::set<const void*>& open, int enclosing) {
    // Null, booleans, ints, strings and finite Numbers become bare JSON scalars and add no
    // container. Only the cases that emit a tagged object check depth, at enclosing + 1.
    switch (value.type()) {
        case Value::Type::Undefined:
            checkOutputDepth(enclosing + 1);
            return json{{"type", "undefined"}};
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Boolean:
            return value.asBoolean();
        case Value::Type::Int:
            return value.toInt();
        case Value::Type::Uint:
            checkOutputDepth(enclosing + 1);
            return json{{"type", "uint"}, {"value", value.toUint()}};
        case Value::Type::Number: {
            double d = value.toNumber();
            if (std::isfinite(d))
                return d;
            checkOutputDepth(enclosing + 1);
            // Stored as text because JSON has no NaN or infinity; decodeNumberText reads back only
            // "NaN", "Infinity" and "-Infinity".
            return json{{"type", "Number"}, {"value", value.toString()}};
        }
        case Value::Type::String:
            return value.asString();
        case Value::Type::Date: {
            checkOutputDepth(enclosing + 1);
            double t = value.dateTime();
            // Any non-finite time, infinite included, is written as "NaN".
            json time = std::isfinite(t) ? json(t) : json("NaN");
            return json{{"type", "Date"}, {"value", time}};
        }
        default:
            break;
    }
    const void* id = value.identity();
    // open holds only the containers on the path from the root. A container already in it contains
    // itself, while one reached again through a sibling has been erased and is written again as a
    // copy.
    if (!open.insert(id).second) {
        throw std::runtime_error("a value that contains itself cannot be stored");
    }
    json out;
    if (value.isArray()) {
        // A plain Array is a bare list; another class wraps the list in an object.
        const bool plain = value.className() == "Array";
        // A plain Array is one JSON list, while a tagged one adds its wrapper object. Example: a
        // Vector with enclosing 3 puts its list at 5, and its elements count from there.
        const int listNesting = enclosing + (plain ? 1 : 2);
        checkOutputDepth(listNesting);
        json elements = json::array();
        for (const Value& e : value.elements())
            elements.push_back(encodeValue(e, open, listNesting));
        if (plain) {
            out = std::move(elements);
        } else {
            out = json{{"type", "Array"}, {"class", value.className()}, {"elements", elements}};
        }
    } else {
        // An object becomes the wrapper plus its properties object, two levels, so the top data
        // object, encoded with enclosing 1, has its properties at depth 3.
        checkOutputDepth(enclosing + 2);
        json properties = json::object();
        for (const std::string& key : value.keys()) {
            properties[key] = encodeValue(value.get(key), open, enclosing + 2);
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

Value decodeValue(const json& j, int enclosing);

Value decodeArray(const json& elements, std::string className, int nesting) {
    if (!elements.is_array())
        throw std::runtime_error("array elements are not a list");
    checkOutputDepth(nesting);
    Value out = Value::array({}, std::move(className));
    for (const json& e : elements)
        out.push(decodeValue(e, nesting));
    return out;
}

Value decodeValue(const json& j, int enclosing) {
    switch (j.type()) {
        case json::value_t::null:
            return Value::null();
        case json::value_t::boolean:
            return j.get<bool>();
        case json::value_t::string:
            return j.get<std::string>();
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: {
            // Checked before the signed read, because an unsigned value above INT64_MAX does not
            // fit std::int64_t. Example: 2147483648 arrives as number_unsigned and is rejected
            // here.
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
            // A number with a point or exponent, such as 5.0, comes back as a Number even when it
            // is whole.
            return j.get<double>();
        case json::value_t::array:
            return decodeArray(j, "Array", enclosing + 1);
        case json::value_t::object:
            break;
        default:
            throw std::runtime_error("unexpected JSON value " + j.dump());
    }
    // Any other JSON object is a tagged value and counts as one container. A missing "type" or
    // "value" makes at() throw, which load treats as damage.
    checkOutputDepth(enclosing + 1);
    const std::string type = j.at("type").get<std::string>();
    if (type == "undefined")
        return Value::undefined();
    if (type == "Number")
        return decodeNumberText(j.at("value"));
    if (type == "Date")
        return Value::date(decodeNumberText(j.at("value")));
    if (type == "uint") {
        const json& v = j.at("value");
        // Only a non-negative JSON integer up to 4294967295 is a uint; -1 and 5.0 are rejected.
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFu) {
            throw std::runtime_error("bad uint " + v.dump());
        }
        return static_cast<std::uint32_t>(v.get<std::uint64_t>());
    }
    if (type == "Array")
        return decodeArray(j.at("elements"), j.at("class").get<std::string>(), enclosing + 2);
    if (type == "Object") {
        Value out = Value::object(j.at("class").get<std::string>());
        const json& properties = j.at("properties");
        if (!properties.is_object())
            throw std::runtime_error("properties are not an object");
        checkOutputDepth(enclosing + 2);
        for (const auto& [key, v] : properties.items())
            out.set(key, decodeValue(v, enclosing + 2));
        return out;
    }
    throw std::runtime_error("unknown value type \"" + type + "\"");
}

// Where a save of the record goes: the record itself, or the file its link names (the save
// then replaces that file and the link stays, as editors do). Sets ec when a link leads
// nowhere.
// A reason quoting the file is shown up to this many bytes.
constexpr std::size_t kMostShownBytes = 2048;

fs::path saveTarget(const fs::path& record, std::error_code& ec) {
    const fs::file_status link = fs::symlink_status(record, ec);
    // A failed status check, a missing record and a plain file all resolve to the record's own
    // path, so a first save creates the file there.
    if (ec || link.type() != fs::file_type::symlink) {
        ec.clear();
        return record;
    }
    // canonical follows the whole chain of links and sets ec when the final file does not exist;
    // save reports that as a link that cannot be followed.
    return fs::canonical(record, ec);
}

}  // namespace

std::string SharedObjectFile::readBytes(int fd, std::size_t limit) {
    return rt::readBytes(fd, limit);
}

json SharedObjectFile::encode(const Value& value) {
    std::set<const void*> open;
    return encodeValue(value, open, 1);
}

Value SharedObjectFile::decode(const json& j) {
    return decodeValue(j, 1);
}

Value SharedObjectFile::parseRecord(const std::string& text) {
    json doc;
    try {
        // Text nested deeper than maxDepth throws JsonTooDeep, which is rethrown as runtime_error
        // so that load moves the file aside as damaged.
        doc = parseJsonWithin(text, maxDepth);
    } catch (const JsonTooDeep& e) {
        throw std::runtime_error(std::string("the record is ") + e.what());
    }
    // value() gives the default when a key is absent. A "format" of another JSON type makes
    // nlohmann throw, and load treats that as damage too.
    if (!doc.is_object() || doc.value("format", "") != kFormat)
        throw std::runtime_error("not a local store record");
    if (doc.value("version", 0) != kVersion)
        throw std::runtime_error("unknown record version " + doc.value("version", json()).dump());
    Value data = decode(doc.at("data"));
    if (!data.isObject())
        throw std::runtime_error("the data is not an object");
    return data;
}

Value SharedObjectFile::leaveUnread(std::string reason) {
    unreadReason_ = std::move(reason);
    // Shown escaped and cut to kMostShownBytes, since the reason may quote the file's own bytes.
    std::cerr << "warning: local store " << path_.string()
              << " was not read: " << printableLine(unreadReason_, kMostShownBytes)
              << "; it is left as it is, and the store starts empty and is not saved in this run\n";
    return Value::object();
}

Value SharedObjectFile::load() {
    // Each load starts with no refusal, so a record that can be read again is saved again.
    unreadReason_.clear();
    std::error_code ec;
    // Stale temporary files sit beside the file the link names, where saves write. They are not
    // looked for when the link cannot be resolved.
    const fs::path target = saveTarget(path_, ec);
    if (!ec)
        removeStaleTempFiles(target);

    FileRead file = readRegularFile(path_, maxRecordBytes, read_);
    // Having no record means a fresh store: it starts empty, gives no warning, and the first save
    // creates the file.
    if (file.outcome == FileRead::Outcome::Missing)
        return Value::object();
    if (file.outcome == FileRead::Outcome::Refused)
        return leaveUnread(file.reason);
    std::string text = std::move(file.text);

    std::string problem;
    try {
        return parseRecord(text);
    } catch (const std::bad_alloc&) {
        text = std::string();
        return leaveUnread("memory ran out while reading it (the record may well be sound)");
    } catch (const std::exception& e) {
        problem = e.what();
    }

    // Keep the damaged file for inspection under a name no flush will ever write to.
    const fs::path aside = freeSideName(path_, "corrupt-" + utcStamp());
    // rename moves path_ itself, so for a link it is the link that is set aside. If the rename
    // fails, the file is protected like an unread one.
    fs::rename(path_, aside, ec);
    if (ec) {
        return leaveUnread("it is damaged (" + problem +
                           ") and could not be moved aside: " + ec.message());
    }
    // The parser quotes the bytes it stopped at, which are the file's own: shown escaped.
    std::cerr << "warning: local store " << path_.string() << " could not be read ("
              << printableLine(problem, kMostShownBytes) << "); it was moved to " << aside.string()
              << " and the store starts empty\n";
    // unreadReason_ stays empty, so the next flush writes a new record at path_.
    return Value::object();
}

void SharedObjectFile::save(const Value& data) const {
    if (!unreadReason_.empty()) {
        throw flushError(path_, "the record was not read (" + unreadReason_ +
                                    ") and is not written over in this run");
    }
    std::string text;
    try {
        // Encoding errors, such as a cycle or too much depth, become flush errors here. dump(1)
        // indents by one space, and the text ends with a newline.
        json doc = {{"format", kFormat}, {"version", kVersion}, {"data", encode(data)}};
        text = doc.dump(1) + "\n";
    } catch (const std::exception& e) {
        throw flushError(path_, e.what());
    }
    // Measured on the finished text, the same bytes load would read, so nothing larger than load
    // accepts is ever written.
    if (text.size() > maxRecordBytes)
        throw flushError(path_, "the record would be too large: " + tooLarge(text.size()));

    std::error_code ec;
    const fs::path target = saveTarget(path_, ec);
    if (ec)
        throw flushError(path_, "it is a link that cannot be followed: " + ec.message());
    try {
        writeFileAtomically(target, text);
    } catch (const std::runtime_error& e) {
        throw flushError(path_, e.what());
    }
}

void SharedObjectFile::remove() const {
    if (!unreadReason_.empty()) {
        throw Error("local store " + path_.string() + " was not read (" + unreadReason_ +
                    ") and is not deleted in this run");
    }
    std::error_code ec;
    // A missing file sets no error code, so clearing a store that has no record succeeds.
    fs::remove(path_, ec);
    if (ec)
        throw Error("cannot remove local store " + path_.string() + ": " + ec.message());
}

}  // namespace rt
