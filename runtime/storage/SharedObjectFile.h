#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/storage/JsonDepth.h"
#include "runtime/storage/RegularFile.h"
#include "runtime/value/Value.h"

namespace rt {

// The on-disk record of one local store: the file NAME.json in the data directory.
//
// Format (UTF-8 JSON):
//   {"format": "bmx.sharedobject", "version": 1, "data": <value>}
// where <value>, the store's data object, is encoded so that every type survives exactly:
//   null, true/false, "text"       as themselves
//   int                            a JSON integer: 5
//   Number (finite)                a JSON number with a point or exponent: 5.0, 0.25, -0.0
//   Number NaN / +-Infinity        {"type": "Number", "value": "NaN" | "Infinity" | "-Infinity"}
//   uint                           {"type": "uint", "value": 5}
//   undefined                      {"type": "undefined"}
//   Date                           {"type": "Date", "value": <ms since 1970 as a Number>}
//   Array                          [<value>, ...]
//   other array class (Vector.<T>) {"type": "Array", "class": "Vector.<T>", "elements": [...]}
//   Object                         {"type": "Object", "class": "Object",
//                                   "properties": {"key": <value>, ...}}
// An object or array referenced twice is written twice (and read back as two copies); a value
// that contains itself cannot be written.
//
// A record holds at most maxRecordBytes and nests at most maxDepth JSON arrays and objects
// (the record's own object included). Neither is written, so every record written can be read.
//
// A record that is a symbolic link is read and written through the link: the save replaces
// the file the link names, atomically beside it, and the link stays.
class SharedObjectFile {
  public:
    static constexpr std::size_t maxRecordBytes = 16 * 1024 * 1024;
    static constexpr int maxDepth = maxJsonDepth;

    // Reads at most limit bytes from the open file fd. Throws std::system_error on a read
    // error; out of memory shows as std::bad_alloc.
    using ReadBytes = rt::ReadBytes;
    static std::string readBytes(int fd, std::size_t limit);

    explicit SharedObjectFile(std::filesystem::path path, ReadBytes read = readBytes)
        : path_(std::move(path)), read_(std::move(read)) {}

    const std::filesystem::path& path() const { return path_; }

    // The stored data object, or an empty Object when there is no record. Never throws; what
    // it found wrong it says in one line on stderr:
    // - A record that cannot be read as one (damaged, or nested deeper than maxDepth) is moved
    //   aside to "<file>.corrupt-<UTC time>", and an empty Object is returned.
    // - A record it should not or could not read (not a regular file, larger than
    //   maxRecordBytes, a link to nothing, a read error, out of memory, or damaged but
    //   impossible to move aside) is left unread where it is, and an empty Object is returned;
    //   save and remove then refuse to touch it for the life of this object.
    // Before reading, temporary files that killed saves left beside the record are removed.
    Value load();

    // Why the last load left the record unread; empty when it did not.
    const std::string& unreadReason() const { return unreadReason_; }

    // Writes the data atomically: a temporary file in the same directory is written and synced,
    // then renamed over the record, and the directory is synced. A crash at any moment leaves
    // either the old record or the new one. Throws the runtime's Error (id 2130) on failure,
    // leaving the old record in place.
    void save(const Value& data) const;

    // Removes the record (a link itself, not what it names); no error when there is none.
    // Throws the runtime's Error when the record was left unread or cannot be removed.
    void remove() const;

    // The data as it sits in a record. Throws std::runtime_error on a value that cannot be
    // stored.
    static nlohmann::json encode(const Value& value);
    // Throws std::runtime_error on a value that does not follow the format.
    static Value decode(const nlohmann::json& json);
    // The data object of a record's text. Throws std::runtime_error (or nlohmann's parse
    // errors) on text that is not a record, and std::bad_alloc when memory runs out.
    static Value parseRecord(const std::string& text);

  private:
    Value leaveUnread(std::string reason);

    std::filesystem::path path_;
    ReadBytes read_;
    std::string unreadReason_;
};

}  // namespace rt
