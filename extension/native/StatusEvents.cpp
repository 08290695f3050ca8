#include "extension/native/StatusEvents.h"

#include <string>

#include "extension/native/ProcessState.h"

namespace ext::native {

FREResult sendStatus(std::string_view level, std::string_view code) {
    const std::string levelText(level);
    const std::string codeText(code);
    return FREDispatchStatusEventAsync(processState().context.load(),
                                       reinterpret_cast<const uint8_t*>(codeText.c_str()),
                                       reinterpret_cast<const uint8_t*>(levelText.c_str()));
}

}  // namespace ext::native
