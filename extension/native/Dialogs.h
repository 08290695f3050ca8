#pragma once

#include <optional>
#include <string>

namespace dev {
class AlertView;
}

namespace ext::native {

class ExtensionAdwhirl;
struct NativeState;

// The server's dialogs for one manager: popWindow's action words, the dialog road, the dialog
// alert and its answers. The pending dialog itself is kept in the runtime's native state, so it
// outlasts the manager. Main thread.
class Dialogs {
  public:
    Dialogs(ExtensionAdwhirl& manager, NativeState& state) : manager_(manager), state_(state) {}
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // An action word of the dispatcher's table is carried out at once; anything else takes the
    // dialog road (a pending dialog, or the more-apps sheet).
    void showDialog(const std::string& title, const std::string& content, const std::string& ok,
                    const std::string& cancel, const std::string& url,
                    const std::optional<std::string>& action);
    // Shows the pending dialog's alert, or in store mode 0 opens its store page at once.
    void showDialogAction();
    // Store mode 0: opens the pending dialog's store page without asking; false when it does not.
    bool tryShowAppstore();
    // The answers to the dialog alert and to the rating alert.
    void alertViewClickedButtonAtIndex(dev::AlertView& alert, int index);
    void alertViewCancel(dev::AlertView& alert);

  private:
    ExtensionAdwhirl& manager_;
    NativeState& state_;
};

}  // namespace ext::native
