/*
 * Simulates the in-app store page. available() reads the device profile. loadProduct() copies the
 * profile's store settings into a detached device thread, which waits out the latency on the
 * runtime's clock and then calls the completion with an error or with success. loadView() lays out
 * the bar, the icon, the title, the description line and a GET label, using what StoreItems holds
 * for the id. done() passes the Done button on to the delegate, and the page holds the controller
 * only weakly. StoreError formats itself as the platform's error text.
 */
#include "device/store/StoreProductViewController.h"

#include <algorithm>

#include "device/core/DeviceCore.h"
#include "device/store/StoreItems.h"
#include "device/threads/DeviceThread.h"
#include "device/ui/Image.h"
#include "device/ui/ImageView.h"
#include "device/ui/TitledPage.h"

namespace dev {

namespace {

const Color kStoreBackground = Color::white();
const Color kStoreBar = Color::rgb(247, 247, 247);
const Color kRule = Color::rgb(200, 199, 204);
const Color kStoreText = Color::rgb(20, 20, 24);
const Color kStoreDimText = Color::rgb(128, 128, 134);
const Color kStoreAccent = Color::rgb(0, 122, 255);
const Color kIconBlank = Color::rgb(214, 218, 226);
constexpr double kIconSide = 100;

// True only for a non-empty run of ASCII digits: "0042" passes, while "" and "12a" fail, and
// loadProduct answers those with "Item not available".
bool isItemNumber(const std::string& id) {
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string StoreError::text() const {
    return "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + description + "\"";
}

std::string StoreError::userInfoText() const {
    std::string out = "{";
    // Entries come in the map's key order, with "; " only after the first (out is just "{" until
    // then).
    for (const auto& [key, value] : userInfo)
        out += (out.size() > 1 ? "; " : "") + key + " = " + value;
    return out + "}";
}

bool StoreProductViewController::available() {
    const auto core = DeviceCore::current();
    // Without a running device this answers false instead of throwing.
    return core && core->profile().storePage.productPage;
}

void StoreProductViewController::loadProduct(const std::string& itemId, Completion completion) {
    // The id is stored before the device check, so loadView can still show it when there is no
    // device and no completion will ever come.
    itemId_ = itemId;
    const auto core = DeviceCore::current();
    if (!core)
        return;
    // Copied by value, so the thread needs neither the profile nor the core once it starts.
    const StoreProfile settings = core->profile().storePage;
    // The thread decides from what it was given: it never reaches the controller.
    DeviceThread::detach("store page " + itemId, [settings, itemId,
                                                  completion = std::move(completion)] {
        // A false result means the device is quitting, and then the completion is never called.
        if (!DeviceThread::sleepFor(settings.latencySeconds))
            return;
        // Reachability is checked first, so a bad id sent to an unreachable store reports "Cannot
        // connect".
        if (!settings.reachable) {
            completion(false,
                       StoreError{"SKErrorDomain",
                                  0,
                                  "Cannot connect to iTunes Store",
                                  {{"NSLocalizedDescription", "Cannot connect to iTunes Store"}}});
        } else if (!isItemNumber(itemId)) {
            completion(false, StoreError{"SKErrorDomain",
                                         0,
                                         "Item not available",
                                         {{"NSLocalizedDescription", "Item not available"},
                                          {"SKStoreItemIdentifier", itemId}}});
        } else {
            completion(true, std::nullopt);
        }
    });
}

void StoreProductViewController::done() {
    if (auto told = delegate_.lock())
        told->productViewControllerDidFinish(*this);
}

void StoreProductViewController::loadView() {
    // A light bar with a rule under it, a plain blue Done; the bar keeps to the screen's width.
    const TitleBarStyle style{.page = kStoreBackground,
                              .bar = kStoreBar,
                              .rule = kRule,
                              .titleColor = kStoreText,
                              .titleSize = 17,
                              .doneColor = kStoreAccent,
                              .doneSize = 17,
                              .doneFill = std::nullopt,
                              .followsWidth = true};
    // Weak, so the Done closure kept by the page does not keep the controller alive; once the
    // controller is gone, Done does nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    TitledPage page = makeTitledPage("App Store", style, [weak] {
        if (auto self = std::static_pointer_cast<StoreProductViewController>(weak.lock()))
            self->done();
    });
    const auto& view = page.view;
    const double width = view->bounds().size.width;
    done_ = page.done;

    // The item: in a column at most 560 points wide; the bar and the title follow the screen.
    const double margin = std::max(20.0, (width - 560) / 2);
    const double top = kTitleBarHeight + 24;
    const StoreItem* item = StoreItems::current().find(itemId_);
    auto icon = std::make_shared<ImageView>(Rect{{margin, top}, {kIconSide, kIconSide}});
    icon->setCornerRadius(kIconSide * 0.18);
    icon->setClipsToBounds(true);
    icon->setBackgroundColor(kIconBlank);
    // Without an item or icon bytes, the view stays a blank rounded square.
    if (item && !item->icon.empty())
        icon->setImage(Image::decode(item->icon));
    view->addSubview(icon);

    const double textLeft = margin + kIconSide + 16;
    // At width 480 with margin 20, textLeft is 136, so the text gets 480 - 20 - 136 = 324 points.
    const double textWidth = width - margin - textLeft;
    // The button sits at the column's right, beside the title.
    constexpr double kButtonWidth = 72;
    // Leaves room for the button and a 12-point gap (324 - 72 - 12 = 240 at width 480). An unknown
    // item shows "Item <id>".
    title_ = styledLabel(Rect{{textLeft, top + 4}, {textWidth - kButtonWidth - 12, 28}},
                         item ? item->title : "Item " + itemId_, 22, true, kStoreText);
    title_->setAutoresizingMask(Autoresizing::FlexibleWidth);
    view->addSubview(title_);
    if (item) {
        auto line = styledLabel(Rect{{textLeft, top + 36}, {textWidth, 40}}, item->line, 15, false,
                                kStoreDimText);
        line->setNumberOfLines(0);
        view->addSubview(line);
    }
    // The right edge sits on the column's right margin, and FlexibleLeftMargin keeps it there as
    // the width changes.
    auto get = styledLabel(Rect{{width - margin - kButtonWidth, top + 4}, {kButtonWidth, 28}},
                           "GET", 15, true, kStoreAccent, TextAlignment::Center);
    get->setCornerRadius(6);
    get->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
    get->setBackgroundColor(Color::rgb(230, 240, 255));
    view->addSubview(get);
    setView(view);
}

}  // namespace dev
