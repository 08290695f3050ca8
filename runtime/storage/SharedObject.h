#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/storage/SharedObjectFile.h"
#include "runtime/storage/SharedObjectFlushStatus.h"
#include "runtime/value/Value.h"

namespace rt {

// A named local store ("shared object"): an Object of dynamic values kept on disk between runs,
// one JSON file per name in the runtime's data directory. Main thread only.
//
// Never answering SharedObjectFlushStatus::PENDING, it dispatches no NetStatusEvent; it is an
// event dispatcher so that listeners for NetStatusEvent::NET_STATUS can be added and removed.
class SharedObject : public EventDispatcher {
  public:
    // The store of that name in Runtime::current().dataDir(), loaded on first use; the same
    // object for the same name within a runtime (a new runtime reads the record afresh). A name
    // that is empty, longer than 200 bytes, or holds a path separator, "..", a control character or
    // one of ~%&;:"',<>?# or a space throws the runtime's Error. A damaged record is moved aside
    // with a warning and the store starts empty; a record that cannot or should not be read is left
    // where it is with a warning, and the store starts empty and never writes over it (see
    // SharedObjectFile::load).
    static std::shared_ptr<SharedObject> getLocal(const std::string& name);

    const std::string& name() const { return name_; }
    // The stored values: an Object shared with the store, changed in place by the game.
    Value data() const { return data_; }

    // Writes the data to disk atomically. minDiskSpace (bytes) is accepted for compatibility;
    // there is no per-application storage quota to grow. Returns SharedObjectFlushStatus::FLUSHED;
    // throws the runtime's Error (id 2130) when the data cannot be written, leaving the previous
    // record in place.
    std::string flush(int minDiskSpace = 0);

    // Whether the record on disk was left unread when the store was loaded: it has started
    // empty, has said why on stderr, and flush and clear refuse to touch that record.
    bool recordLeftUnread() const { return !file_.unreadReason().empty(); }

    // Removes every value and deletes the record from disk; the object stays usable.
    void clear();

    // Whether the name is acceptable to getLocal.
    static bool isValidName(const std::string& name);

  private:
    SharedObject(std::string name, SharedObjectFile file, Value data);

    std::string name_;
    SharedObjectFile file_;
    Value data_;
};

}  // namespace rt
