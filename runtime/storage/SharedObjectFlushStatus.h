#pragma once

namespace rt {

// Results of SharedObject::flush.
struct SharedObjectFlushStatus {
    // The data is on disk.
    static constexpr const char* FLUSHED = "flushed";
    // The user is being asked for more storage; a NetStatusEvent follows. This store never
    // answers it: it has no storage quota to ask about.
    static constexpr const char* PENDING = "pending";
};

}  // namespace rt
