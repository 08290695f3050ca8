#pragma once

namespace dev {

// Whether anything the screen shows has changed since it was last drawn: every view marks it
// when a property that shows changes, the screen clears it when it draws (its picture is cached
// between changes). Kept per runtime.
class ViewChanges {
  public:
    static void mark();
    // Of the current runtime; false when there is none.
    static bool pending();
    static void clear();
};

}  // namespace dev
