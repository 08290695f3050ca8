#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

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
class SharedObjectFile {
  public:
    explicit SharedObjectFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // The stored data object, or an empty Object when there is no file. A file that cannot be
    // read as a record is moved aside to "<file>.corrupt-<UTC time>" with a warning on stderr,
    // and an empty Object is returned. Throws the runtime's Error when the file exists but
    // cannot be read or moved aside, so that it is never overwritten unseen.
    Value load() const;

    // Writes the data atomically: a temporary file in the same directory is written and synced,
    // then renamed over the record, and the directory is synced. A crash at any moment leaves
    // either the old record or the new one. Throws the runtime's Error on failure, leaving the
    // old record in place.
    void save(const Value& data) const;

    // Removes the record; no error when there is none.
    void remove() const;

    static nlohmann::json encode(const Value& value);
    // Throws std::runtime_error on a value that does not follow the format.
    static Value decode(const nlohmann::json& json);

  private:
    std::filesystem::path path_;
};

}  // namespace rt
