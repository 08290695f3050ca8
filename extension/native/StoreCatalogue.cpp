/*
 * Registers the game's own item with the device's store, then one item for each catalogue entry,
 * each under its catalogue id.
 */
#include "extension/native/StoreCatalogue.h"

#include <string>

#include "device/store/StoreItems.h"
#include "extension/native/GameStoreItem.h"
#include "extension/native/MoreAppsCatalogue.h"

namespace ext::native {

void registerStoreItems(int language) {
    dev::StoreItems& store = dev::StoreItems::current();
    store.add(GAME_STORE_ITEM_ID, "Skarven BMX", "Tovik Games · BMX stunts on fifteen tracks",
              gameIconPng());
    for (const CatalogueEntry& app : catalogueEntries()) {
        // Language index 1 picks the Cn title, 2 picks the Hk title, and any other value,
        // including 0 or a negative one, picks the English title.
        const std::string_view title = language == 1   ? app.titleCn
                                       : language == 2 ? app.titleHk
                                                       : app.titleEn;
        store.add(std::string(app.id), std::string(title), "Tovik Games", app.icon);
    }
}

}  // namespace ext::native
