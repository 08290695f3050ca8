/*
 * Builds and runs a modal alert. The constructor collects the title, message and button titles,
 * and show builds a full-screen dimming Backdrop holding a centred panel of labels and buttons,
 * fades it in and tells the delegate. A tap on a button, or Enter or Escape on the backdrop, leads
 * to pressButton, which tells the delegate and starts the animated dismissal; cancel and
 * dismissWithClickedButtonIndex reach the same dismissal. While the alert is shown, its backdrop
 * holds a strong reference to it, so it lives with no other owner; finishing the dismissal, or
 * releaseShown, drops that reference. The shown_ and dismissing_ flags make repeated show, press
 * and dismiss calls do nothing.
 */
#include "device/ui/AlertView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "device/ui/Label.h"
#include "device/ui/Screen.h"
#include "device/ui/TapGestureRecognizer.h"

namespace dev {

namespace {

// The texts are AlertView::kWidth minus twice this wide.
constexpr double kPadding = 16;         // left and right of the texts
constexpr double kTopGap = 20;          // above the title
constexpr double kTitleMessageGap = 4;  // between title and message
constexpr double kBottomGap = 20;       // below the message, above the buttons
constexpr double kButtonHeight = 44;
constexpr double kHairline = 0.5;
constexpr double kCornerRadius = 7;
constexpr std::uint32_t kEnterKey = 13;
constexpr std::uint32_t kEscapeKey = 27;
// Taken off at both top and bottom when working out how much height the texts may use.
constexpr double kScreenMargin = 10;  // kept free above and below the panel
// Texts are cut to this many bytes before they are laid out: shaping a long run takes seconds,
// and no more than this is read on a phone's screen anyway.
constexpr std::size_t kMostTitleBytes = 256;
constexpr std::size_t kMostMessageBytes = 2048;
constexpr std::size_t kMostButtonBytes = 128;

const Color kDim = Color::gray(0, 0.4);
const Color kPanel = Color::gray(0.97, 0.97);
const Color kSeparator = Color::gray(0.55, 0.45);
const Color kButtonText = Color::rgb(0, 122, 255);

// Dims the screen, takes every touch and key, and keeps the shown alert alive.
class Backdrop : public View {
  public:
    explicit Backdrop(Rect frame) : View(frame) {}
    bool takesTouches() const override { return true; }
    bool keyDown(std::uint32_t keyCode) override {
        if (auto alert = alert_)  // a copy: pressing a button lets the alert go
        {
            if (alert->visible()) {
                // Enter presses the highest index: with a cancel title and others, that is the
                // last other button; with only a cancel button, the cancel button.
                if (keyCode == kEnterKey && alert->numberOfButtons() > 0)
                    alert->pressButton(alert->numberOfButtons() - 1);
                else if (keyCode == kEscapeKey && alert->cancelButtonIndex() >= 0)
                    alert->pressButton(alert->cancelButtonIndex());
            }
        }
        // Every key is consumed, whatever its code, even with no alert or a hidden one.
        return true;
    }
    // Set by show and reset when the dismissal finishes or by releaseShown; this reference is what
    // keeps a shown alert alive.
    std::shared_ptr<AlertView> alert_;
};

// The text, cut after at most `most` bytes (at a character's start) with an ellipsis.
std::string cutText(const std::string& text, std::size_t most) {
    if (text.size() <= most)
        return text;
    std::size_t end = most;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so stepping back over them cuts at a
    // character's first byte: with most 256 and a three-byte character at bytes 255 to 257, end
    // goes from 256 to 255 and 255 bytes are kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "\u2026";
}

std::shared_ptr<Label> makeLabel(const std::string& text, double size, bool bold, double width) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(size, bold);
    label->setAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    // The label starts at x kPadding and y 0; build moves it to its place once fitLines has
    // settled its height.
    label->setFrame(Rect{{kPadding, 0}, {width, label->heightForWidth(width)}});
    return label;
}

// Keeps as many of the label's lines as fit in `room` points (at least one), ending in an
// ellipsis, when all of them do not.
void fitLines(Label& label, double room) {
    const double width = label.frame().size.width;
    if (label.frame().size.height <= room)
        return;
    // A one-line sample in the same font gives the height of one line.
    Label line;
    line.setFont(label.fontSize(), label.bold());
    line.setText("X");
    // At least 1, so the division below never divides by zero.
    const double lineHeight = std::max(1.0, line.heightForWidth(width));
    label.setNumberOfLines(std::max(1, static_cast<int>(room / lineHeight)));
    // The height is measured again with the line limit set.
    label.setFrame(Rect{label.frame().origin, {width, label.heightForWidth(width)}});
}

// A hairline in kSeparator, drawn above button rows and between side-by-side buttons.
std::shared_ptr<View> separator(Rect frame) {
    auto line = std::make_shared<View>(frame);
    line->setBackgroundColor(kSeparator);
    return line;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message,
                     std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    // Only a given cancel title makes a cancel button, and it always takes index 0; without one
    // cancelIndex_ stays -1.
    if (cancelButtonTitle) {
        cancelIndex_ = 0;
        buttons_.push_back(std::move(*cancelButtonTitle));
    }
    for (auto& other : otherButtonTitles)
        buttons_.push_back(std::move(other));
}

AlertView::~AlertView() = default;

int AlertView::addButtonWithTitle(std::string title) {
    buttons_.push_back(std::move(title));
    // A button added later takes the next index after all the others, including the cancel button,
    // and appears only in layouts built by a later show.
    return static_cast<int>(buttons_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    // An index out of range gives an empty title.
    return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)] : "";
}

std::shared_ptr<View> AlertView::buttonView(int index) const {
    return index >= 0 && index < static_cast<int>(buttonViews_.size())
               ? buttonViews_[static_cast<std::size_t>(index)]
               : nullptr;
}

// Builds a new backdrop and panel on every call, so buttons added since the last show take effect;
// y grows from top to bottom and ends as the panel's height.
void AlertView::build() {
    Screen& screen = Screen::current();
    const Size size{static_cast<double>(screen.widthPoints()),
                    static_cast<double>(screen.heightPoints())};
    auto backdrop = std::make_shared<Backdrop>(Rect{{0, 0}, size});
    backdrop->setBackgroundColor(kDim);
    backdrop->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    backdrop_ = backdrop;

    panel_ = std::make_shared<View>();
    panel_->setBackgroundColor(kPanel);
    panel_->setCornerRadius(kCornerRadius);
    // Clipping keeps the button views and separators inside the rounded corners.
    panel_->setClipsToBounds(true);
    // 270 - 2 × 16 = 238 points of text width.
    const double textWidth = kWidth - 2 * kPadding;
    const int count = numberOfButtons();
    // Two buttons share one row; any other count takes one row each, so three buttons take 132
    // points and none take 0.
    const double buttonsHeight = kButtonHeight * (count == 2 ? 1 : count);
    // What the texts may take so that the whole panel, buttons included, stays on the screen.
    double room = size.height - 2 * kScreenMargin - kTopGap - kBottomGap - buttonsHeight;
    double y = kTopGap;
    // The title is fitted first and leaves the rest of room to the message: on a 480-point screen
    // with three buttons room starts at 480 - 20 - 20 - 20 - 132 = 288, and a 60-point title
    // leaves 224 for the message.
    if (!title_.empty()) {
        auto title = makeLabel(cutText(title_, kMostTitleBytes), 17, true, textWidth);
        fitLines(*title, room);
        title->setFrame(Rect{{kPadding, y}, title->frame().size});
        panel_->addSubview(title);
        y += title->frame().size.height;
        room -= title->frame().size.height + kTitleMessageGap;
    }
    if (!message_.empty()) {
        // The gap goes in only when both texts are shown.
        if (!title_.empty())
            y += kTitleMessageGap;
        auto message = makeLabel(cutText(message_, kMostMessageBytes), 13, false, textWidth);
        fitLines(*message, room);
        message->setFrame(Rect{{kPadding, y}, message->frame().size});
        panel_->addSubview(message);
        y += message->frame().size.height;
    }
    y += kBottomGap;

    // Where each button goes: two side by side, cancel first; otherwise rows, cancel last.
    std::vector<Rect> places(static_cast<std::size_t>(count));
    if (count == 2) {
        // cancelIndex_ is either -1 or 0, so index 0 (the cancel button, when there is one) goes
        // on the left.
        const int left = cancelIndex_ >= 0 ? cancelIndex_ : 0;
        const int right = 1 - left;
        places[static_cast<std::size_t>(left)] = Rect{{0, y}, {kWidth / 2, kButtonHeight}};
        places[static_cast<std::size_t>(right)] =
            Rect{{kWidth / 2, y}, {kWidth / 2, kButtonHeight}};
        // One hairline across the top of the row and one between its two halves.
        panel_->addSubview(separator(Rect{{0, y}, {kWidth, kHairline}}));
        panel_->addSubview(separator(Rect{{kWidth / 2, y}, {kHairline, kButtonHeight}}));
        y += kButtonHeight;
    } else {
        // Example: cancel 0 with others 1 and 2 gives rows 1, 2, 0; without a cancel button the
        // rows follow the indices.
        std::vector<int> order;
        for (int i = 0; i < count; ++i) {
            if (i != cancelIndex_)
                order.push_back(i);
        }
        if (cancelIndex_ >= 0)
            order.push_back(cancelIndex_);
        for (int index : order) {
            panel_->addSubview(separator(Rect{{0, y}, {kWidth, kHairline}}));
            places[static_cast<std::size_t>(index)] = Rect{{0, y}, {kWidth, kButtonHeight}};
            y += kButtonHeight;
        }
    }
    // Cleared so that a second show does not keep the views of an earlier build.
    buttonViews_.clear();
    // The tap handler captures only a weak pointer, so it never keeps the alert alive itself; a
    // tap after the alert is gone does nothing.
    std::weak_ptr<AlertView> weak = weak_from_this();
    for (int i = 0; i < count; ++i) {
        auto button = std::make_shared<View>(places[static_cast<std::size_t>(i)]);
        auto label = std::make_shared<Label>(Rect{{0, 0}, button->frame().size});
        label->setText(cutText(buttons_[static_cast<std::size_t>(i)], kMostButtonBytes));
        // Only the cancel button's title is bold.
        label->setFont(17, i == cancelIndex_);
        label->setAlignment(TextAlignment::Center);
        label->setTextColor(kButtonText);
        button->addSubview(label);
        button->addGestureRecognizer(
            std::make_shared<TapGestureRecognizer>([weak, i](TapGestureRecognizer&) {
                if (auto alert = weak.lock())
                    alert->pressButton(i);
            }));
        panel_->addSubview(button);
        buttonViews_.push_back(button);
    }
    // Centred and rounded to whole points: a 320 by 480 screen and a panel 200 high give an origin
    // of (25, 140).
    panel_->setFrame(Rect{
        {std::round((size.width - kWidth) / 2), std::round((size.height - y) / 2)}, {kWidth, y}});
    panel_->setAutoresizingMask(
        Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
        Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
    backdrop_->addSubview(panel_);
}

void AlertView::releaseShown(View& layer) {
    // Only direct subviews of layer are checked; each alert then lives only as long as its other
    // owners, and is neither removed nor dismissed here.
    for (const auto& view : layer.subviews()) {
        if (auto* backdrop = dynamic_cast<Backdrop*>(view.get()))
            backdrop->alert_.reset();
    }
}

void AlertView::show() {
    // A second show while the alert is shown, or while it is fading out, does nothing.
    if (shown_)
        return;
    build();
    shown_ = true;
    dismissing_ = false;
    // Needs the alert to be owned by a shared_ptr, as weak_from_this below does too; from here on
    // the backdrop keeps it alive.
    static_cast<Backdrop&>(*backdrop_).alert_ = shared_from_this();
    if (auto d = delegate())
        d->willPresentAlertView(*this);
    backdrop_->setAlpha(0);
    Screen::current().alertLayer().addSubview(backdrop_);
    std::weak_ptr<AlertView> weak = weak_from_this();
    View::animate(
        kFadeSeconds, 0, AnimationCurve::EaseOut, [&] { backdrop_->setAlpha(1); },
        [weak](bool) {
            auto alert = weak.lock();
            // didPresent is skipped when the alert is gone or a dismissal began during the
            // fade-in.
            if (!alert || alert->dismissing_)
                return;
            if (auto d = alert->delegate())
                d->didPresentAlertView(*alert);
        });
}

void AlertView::pressButton(int index) {
    if (!shown_ || dismissing_)
        return;
    // Keeps the alert alive through the delegate's callback and the dismissal, even if the
    // callback drops every other reference.
    auto self = shared_from_this();
    if (auto d = delegate())
        d->clickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::cancel() {
    if (!shown_ || dismissing_)
        return;
    auto self = shared_from_this();
    if (auto d = delegate())
        d->alertViewCancel(*this);
    // Not animated; the index is -1 when the alert has no cancel button.
    dismissWithClickedButtonIndex(cancelIndex_, false);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    if (!shown_ || dismissing_)
        return;
    // Set before any callback, so presses, keys, cancel and further dismissals during the fade are
    // ignored.
    dismissing_ = true;
    auto self = shared_from_this();
    if (auto d = delegate())
        d->willDismissWithButtonIndex(*this, index);
    // finish holds a strong reference, so the alert outlives the fade after the backdrop lets go;
    // it clears shown_ before didDismiss, so the delegate may show the alert again from there.
    auto finish = [self, index] {
        self->backdrop_->removeFromSuperview();
        static_cast<Backdrop&>(*self->backdrop_).alert_.reset();
        self->shown_ = false;
        self->dismissing_ = false;
        if (auto d = self->delegate())
            d->didDismissWithButtonIndex(*self, index);
    };
    if (!animated) {
        finish();
        return;
    }
    View::animate(
        kFadeSeconds, 0, AnimationCurve::EaseIn, [&] { backdrop_->setAlpha(0); },
        [finish](bool) { finish(); });
}

}  // namespace dev
