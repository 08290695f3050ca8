#pragma once

#include <optional>
#include <string>

namespace ext::native {

// What the native functions ask of the extension's manager object. The manager owns the banners,
// dialogs and the rating prompt; the functions only forward to it while it exists.
class Manager {
  public:
    virtual ~Manager() = default;

    // Empties the manager's views before the script side lets the context go.
    virtual void dispose() = 0;
    virtual void ShowAdwhirl() = 0;
    virtual void HideAdwhirl() = 0;
    // True when the user has already been sent to the rating page; false when the rating alert
    // has been scheduled.
    virtual bool showRateAlert() = 0;
    virtual void showDialog(const std::string& title, const std::string& content,
                            const std::string& ok, const std::string& cancel,
                            const std::string& url, const std::optional<std::string>& action) = 0;
};

}  // namespace ext::native
