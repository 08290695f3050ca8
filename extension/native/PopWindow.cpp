#include <optional>
#include <string>

#include "extension/native/FRETypeConversion.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/NativeState.h"

namespace ext::native {

// (title, content, ok, cancel, url[, action]): hands a server dialog to the manager. A text that
// cannot be read (null included) means no dialog; an unreadable action means none.
FREObject popWindow(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    std::optional<std::string> texts[5];
    for (uint32_t i = 0; i < 5; ++i) {
        texts[i] = i < argc ? readString(argv[i]) : std::nullopt;
        if (!texts[i])
            return nullptr;
    }
    const std::optional<std::string> action = argc == 6 ? readString(argv[5]) : std::nullopt;
    if (auto& manager = NativeState::of(functionData).managerInstance)
        manager->showDialog(*texts[0], *texts[1], *texts[2], *texts[3], *texts[4], action);
    return nullptr;
}

}  // namespace ext::native
