// The extension's manager as the data source of the more-apps sheet, and its opening.
#include <chrono>
#include <random>
#include <string>
#include <utility>

#include "device/app/Application.h"
#include "device/core/DeviceLog.h"
#include "device/system/Calendar.h"
#include "device/ui/Image.h"
#include "device/ui/Window.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/MoreAppsCatalogue.h"
#include "extension/native/StatusEvents.h"

namespace ext::native {

// When the last reload listed no entry, nothing happens, not even the status event. The event is
// still sent when no sheet exists.
void ExtensionAdwhirl::showMoreApps() {
    if (state_.store.itemCount < 1)
        return;
    if (moreAppsSheet)
        moreAppsSheet->show();
    sendStatus(state_, "ShowMoreApps");
}

int ExtensionAdwhirl::numberOfItemsInActionSheet() {
    return state_.store.itemCount;
}

// Rebuilds the list. The cells from the last opening are removed and dropped and the indexes
// zeroed; then catalogue indexes are gathered in order, counted and shuffled.
void ExtensionAdwhirl::reloadMoreApps() {
    NativeState& state = state_;
    state.store.itemCount = MORE_APPS_ITEMS;
    for (auto& cell : moreAppsCells) {
        if (cell)
            cell->removeFromSuperview();
        cell.reset();
    }
    state.store.moreAppsIndexes = {};
    const auto catalogue = catalogueEntries();
    dev::Application& app = dev::Application::shared();
    int n = 0;
    for (int i = 0; i < MORE_APPS_ITEMS; ++i) {
        // The last entry is listed unconditionally when nothing came before it. With
        // showNativeMore false only that entry is considered, so the list is just {52}. With it
        // true, every app not on the device is listed, and the last one is then listed only if it
        // is not installed either.
        if (n == 0 && i == CATALOGUE_FALLBACK) {
            dev::log("the last one, we let it show.");
            state.store.moreAppsIndexes[static_cast<std::size_t>(n++)] = i;
        } else if (state.store.showNativeMore || i == CATALOGUE_FALLBACK) {
            // An app already on the device is not offered.
            if (!app.canOpenURL(std::string(catalogue[static_cast<std::size_t>(i)].scheme)))
                state.store.moreAppsIndexes[static_cast<std::size_t>(n++)] = i;
        }
    }
    state.store.itemCount = n;
    shuffle(state.store.moreAppsIndexes, n);
}

void ExtensionAdwhirl::shuffle(std::span<int> list, int len) {
    if (len <= 0)
        return;
    // The seed is whole seconds, taken from shuffleClock_ when it is set and from the current date
    // otherwise, so two shuffles within the same second give the same order.
    const std::int64_t seconds = shuffleClock_ ? shuffleClock_()
                                               : std::chrono::duration_cast<std::chrono::seconds>(
                                                     dev::currentDate().time_since_epoch())
                                                     .count();
    std::minstd_rand random(static_cast<std::uint32_t>(seconds));
    // There are len + 1 passes, each swapping the first slot with a random one among the first
    // len. With len 1 the order never changes.
    for (int i = 0; i <= len; ++i) {
        const auto j = static_cast<std::size_t>(random() % static_cast<unsigned>(len));
        std::swap(list[0], list[j]);
    }
}

std::shared_ptr<JXActionSheetCell> ExtensionAdwhirl::cellForActionAtIndex(int position) {
    NativeState& state = state_;
    auto cell = std::make_shared<JXActionSheetCell>(moreAppsSheet && moreAppsSheet->pad());
    // position must be below itemCount. It picks a listed catalogue index, which the cell keeps as
    // its index.
    const int e = state.store.moreAppsIndexes[static_cast<std::size_t>(position)];
    const CatalogueEntry& entry = catalogueEntries()[static_cast<std::size_t>(e)];

    const auto& icon = cell->iconView();
    icon->setClipsToBounds(true);
    icon->setAutoresizingMask(dev::Autoresizing::FlexibleLeftMargin |
                              dev::Autoresizing::FlexibleRightMargin);
    // Decoded straight from the bytes the program carries, for this opening only.
    auto image = dev::Image::decode(entry.icon);
    // A failed decode is logged, and the cell still gets the empty image.
    if (!image)
        dev::log("Image Data Error!");
    icon->setImage(std::move(image));

    const int language = state.screen.langIndex;
    const std::string_view title = language == 2   ? entry.titleHk
                                   : language == 1 ? entry.titleCn
                                                   : entry.titleEn;
    cell->titleLabel()->setText(std::string(title));
    cell->setIndex(e);
    // The cell is kept in the first empty slot so the next reload can remove it from its
    // superview.
    for (int i = 0; i < state.store.itemCount && i < MORE_APPS_ITEMS; ++i) {
        auto& slot = moreAppsCells[static_cast<std::size_t>(i)];
        if (!slot) {
            slot = cell;
            break;
        }
    }
    return cell;
}

void ExtensionAdwhirl::DidTapOnItemAtIndex(int index) {
    dev::log("tap on " + std::to_string(index));
    const CatalogueEntry& entry = catalogueEntries()[static_cast<std::size_t>(index)];
    // index is used directly as a catalogue index. The in-app store page is tried unless the mode
    // is CLICK_JUMP; in that mode, or when showAppInApp returns false, the web page opens instead.
    if (state_.store.inAppMode != CLICK_JUMP && showAppInApp(std::string(entry.id)))
        return;
    dev::Application::shared().openURL(std::string(entry.url));
}

void ExtensionAdwhirl::doBringActionSheetToFront() {
    if (!moreAppsSheet || !moreAppsSheet->showing())
        return;
    dev::Window::key().rootViewController()->view()->bringSubviewToFront(moreAppsSheet);
    dev::log("doBringActionSheetToFront()");
}

}  // namespace ext::native
