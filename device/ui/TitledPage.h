#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/ui/Color.h"
#include "device/ui/Label.h"
#include "device/ui/View.h"

namespace dev {

// The height of the bar at the top of the device's own full-screen pages, in points.
constexpr double kTitleBarHeight = 44;

// How a full-screen page of the device's own (the store page, the game service's screens) draws
// its bar: the title centred, Done at the right.
struct TitleBarStyle {
    Color page;
    Color bar;
    std::optional<Color> rule;  // a one-point line under the bar
    Color titleColor;
    double titleSize;
    Color doneColor;
    double doneSize;
    // Done as a rounded button of this colour inset in the bar; without it, text at its right.
    std::optional<Color> doneFill;
    // The bar, its rule and its title keep the page's width, and Done its right edge, when the
    // page is resized.
    bool followsWidth;
};

struct TitledPage {
    std::shared_ptr<View> view;  // the page, the key window's size and resized with it
    std::shared_ptr<Label> title;
    std::shared_ptr<Label> done;
};

// A label of one font, colour and alignment, as the device's own screens write their texts.
std::shared_ptr<Label> styledLabel(Rect frame, const std::string& text, double size, bool bold,
                                   Color color, TextAlignment alignment = TextAlignment::Left);

// A page with its bar; a tap on Done calls `onDone`.
TitledPage makeTitledPage(const std::string& title, const TitleBarStyle& style,
                          std::function<void()> onDone);

}  // namespace dev
