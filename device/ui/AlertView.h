#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/ui/View.h"

namespace dev {

class AlertView;

// Hears what happens to an alert, in the platform's order: a tapped button gives
// clickedButtonAtIndex, then willDismiss, then (after the fade) didDismiss.
class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
    virtual void willDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
    // The system cancelled the alert (it is then dismissed with the cancel button's index).
    virtual void alertViewCancel(AlertView&) {}
};

// A modal alert over everything: the screen dims, a rounded translucent panel 270 points wide
// shows a bold title, the message wrapped, and the buttons: two side by side (cancel on the
// left), otherwise one per row (cancel at the bottom). A cancel title that is given, an empty
// one too, makes the cancel button, index 0, and the others follow from 1; without a cancel
// title the others start at 0. Nothing below takes a
// tap while it shows; Enter presses the last button and Escape the cancel button. A shown alert
// keeps itself alive until it is dismissed.
class AlertView : public std::enable_shared_from_this<AlertView> {
  public:
    static constexpr double kWidth = 270;
    static constexpr double kFadeSeconds = 0.2;

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles = {});
    ~AlertView();

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool visible() const { return shown_; }

    void show();
    // Dismisses as if the button had been pressed, without clickedButtonAtIndex.
    void dismissWithClickedButtonIndex(int index, bool animated);
    // The system cancels the alert: alertViewCancel, then dismissal with the cancel index.
    void cancel();
    // What a tap on a button does: clickedButtonAtIndex, then the animated dismissal.
    void pressButton(int index);

    // The screen is going: the alerts shown in `layer` stop keeping themselves alive, so that
    // nothing of them outlives it.
    static void releaseShown(View& layer);

    // The panel (for tests and screenshots), null until shown.
    std::shared_ptr<View> panel() const { return panel_; }
    // The screen-size view that dims the game and holds the panel.
    std::shared_ptr<View> backdrop() const { return backdrop_; }
    // A button's view, to find where it is on screen.
    std::shared_ptr<View> buttonView(int index) const;

  private:
    void build();
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }

    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    int cancelIndex_ = -1;
    int tag_ = 0;
    bool shown_ = false;
    bool dismissing_ = false;
    std::shared_ptr<View> backdrop_;
    std::shared_ptr<View> panel_;
    std::vector<std::shared_ptr<View>> buttonViews_;
};

}  // namespace dev
