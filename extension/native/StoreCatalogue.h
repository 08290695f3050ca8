#pragma once

namespace ext::native {

// Tells the device's store about the game's own item and every app of the more-apps catalogue,
// titled in the language of the extension's language index, so their store pages show them.
// Main thread, with a device running.
void registerStoreItems(int language);

}  // namespace ext::native
