/*
 * Builds the device's full-screen pages: a view the key window's size, a bar of kTitleBarHeight at
 * its top with an optional one-point rule under it, a bold centred title, and a Done label whose
 * tap recognizer calls the given callback. The page itself always resizes with its parent, while
 * the bar's parts get autoresizing masks only when the style asks them to follow the width.
 */
#include "device/ui/TitledPage.h"

#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/Window.h"

namespace dev {

std::shared_ptr<Label> styledLabel(Rect frame, const std::string& text, double size, bool bold,
                                   Color color, TextAlignment alignment) {
    auto made = std::make_shared<Label>(frame);
    made->setText(text);
    made->setFont(size, bold);
    made->setTextColor(color);
    made->setAlignment(alignment);
    return made;
}

TitledPage makeTitledPage(const std::string& title, const TitleBarStyle& style,
                          std::function<void()> onDone) {
    const Rect screen = Window::key().bounds();
    const double width = screen.size.width;
    TitledPage page;
    page.view = std::make_shared<View>(screen);
    page.view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    page.view->setBackgroundColor(style.page);
    page.view->setOpaque(true);
    // Captured by reference, since it is used only while the page is built.
    const auto followWidth = [&](View& view, Autoresizing mask) {
        if (style.followsWidth)
            view.setAutoresizingMask(mask);
    };

    auto bar = std::make_shared<View>(Rect{{0, 0}, {width, kTitleBarHeight}});
    bar->setBackgroundColor(style.bar);
    followWidth(*bar, Autoresizing::FlexibleWidth);
    page.view->addSubview(bar);
    if (style.rule) {
        auto rule = std::make_shared<View>(Rect{{0, kTitleBarHeight}, {width, 1}});
        rule->setBackgroundColor(*style.rule);
        followWidth(*rule, Autoresizing::FlexibleWidth);
        page.view->addSubview(rule);
    }
    // The title leaves 90 points on each side for Done; e.g. on a 320-point screen it spans 90 to
    // 230, clear of Done at 240 to 310.
    page.title = styledLabel(Rect{{90, 0}, {width - 180, kTitleBarHeight}}, title, style.titleSize,
                             true, style.titleColor, TextAlignment::Center);
    followWidth(*page.title, Autoresizing::FlexibleWidth);
    bar->addSubview(page.title);

    // 70 points wide, 10 from the bar's right end.
    const double inset = style.doneFill ? 7 : 0;
    // With a fill, Done is inset 7 points top and bottom, making it 30 points tall in the 44-point
    // bar.
    page.done = styledLabel(Rect{{width - 80, inset}, {70, kTitleBarHeight - 2 * inset}}, "Done",
                            style.doneSize, true, style.doneColor,
                            style.doneFill ? TextAlignment::Center : TextAlignment::Right);
    if (style.doneFill) {
        page.done->setBackgroundColor(*style.doneFill);
        page.done->setCornerRadius(6);
    }
    // Without interaction, deliverTap would stop the tap at Done before its recognizer saw it.
    page.done->setUserInteractionEnabled(true);
    // Only the left margin flexes, so Done keeps its distance from the right edge.
    followWidth(*page.done, Autoresizing::FlexibleLeftMargin);
    page.done->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
        [onDone = std::move(onDone)](TapGestureRecognizer&) { onDone(); }));
    bar->addSubview(page.done);
    return page;
}

}  // namespace dev
