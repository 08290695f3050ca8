// libFuzzer target: any bytes as a device profile file (--profile PATH). Loading either accepts
// the profile or refuses it with a ProfileError of one line that names the file; any other
// exception escapes and counts as a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "device/profile/DeviceProfile.h"
#include "fuzz/Check.h"
#include "fuzz/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = scratchDir() / "profile.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        const dev::DeviceProfile profile = dev::DeviceProfile::load(file);
        check(profile.screenWidthPoints > 0 && profile.screenHeightPixels > 0,
              "an accepted profile has a screen");
        check(profile.makerHosts.size() == dev::DeviceProfile::makerHostCount,
              "an accepted profile has eight maker hosts");
        check(profile.gameService.is_object() && profile.store.is_object(),
              "an accepted profile's service settings are objects");
    } catch (const dev::ProfileError& e) {
        const std::string message = e.what();
        check(message.rfind(file.string() + ": ", 0) == 0, "a refusal names the file");
        check(message.find('\n') == std::string::npos, "a refusal is one line");
        check(message.size() < 1024, "a refusal is a line of sensible length");
    }
    return 0;
}
