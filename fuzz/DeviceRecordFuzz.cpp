// libFuzzer target: any bytes as each record the device keeps in its folder (UserDefaults.json,
// LocalNotifications.json, GameService.json), read as a later start reads them. Reading never
// crashes or throws, and the bytes are never lost: they stay under the record's name or are
// moved aside, unchanged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "device/app/Application.h"
#include "device/app/UserDefaults.h"
#include "device/core/Device.h"
#include "device/gameservice/GameService.h"
#include "fuzz/Check.h"
#include "fuzz/ScratchDir.h"
#include "runtime/core/Runtime.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One runtime with a device for the whole run: starting one per input would cost more than
// the reading.
rt::Runtime& runtime() {
    static const std::unique_ptr<rt::Runtime> made = [] {
        rt::RuntimeOptions options;
        options.dataDir = scratchDir();
        auto runtime = std::make_unique<rt::Runtime>(options);
        dev::Device::start(*runtime, dev::DeviceProfile::standard());
        return runtime;
    }();
    return *made;
}

// Writes the bytes as the record, reads it, and checks that they are still there.
template <typename Read>
void readAsRecord(const std::string& bytes, const std::string& name, const Read& read) {
    const fs::path folder = dev::Device::current().folder();
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "device.log")
            fs::remove_all(entry.path());
    }
    std::ofstream(folder / name, std::ios::binary) << bytes;
    read();
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(name, 0) != 0)
            continue;
        ++copies;
        check(readAll(entry.path()) == bytes, "the record's bytes are kept unchanged");
    }
    check(copies == 1, "the record is kept under its name or moved aside, never copied or lost");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Runtime& made = runtime();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readAsRecord(bytes, "UserDefaults.json", [&] { dev::UserDefaults defaults(made); });
    readAsRecord(bytes, "LocalNotifications.json", [&] { dev::Application application(made); });
    readAsRecord(bytes, "GameService.json", [&] {
        const dev::gamekit::GameService service(nlohmann::json::object(),
                                                dev::Device::current().folder());
        for (const auto& score : service.reportedScores())
            check(score.formattedValue == dev::gamekit::formatScore(score.value),
                  "a kept score reads back whole");
    });
    return 0;
}
