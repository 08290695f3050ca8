#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dev {

enum class Idiom { Phone, Pad };

// The facts of one simulated phone, read from a JSON file (device/profiles/ holds the shipped
// ones). Keys, all required unless marked:
//   "idiom": "phone" | "pad"
//   "screenPoints", "screenPixels": {"width": int > 0, "height": int > 0} (landscape)
//   "systemVersion", "machine", "appVersion": text
//   "memoryBytes": unsigned 64-bit integer
//   "languages", "installedSchemes": arrays of text
//   "network" (optional, default "wifi"): "none" | "mobile" | "wifi", what reachability answers
//   "makerHosts" (optional, default 127.0.0.1 to 127.0.0.8): exactly eight host names (with an
//   optional ":port") of the maker's servers, tried in order
//   "gameService", "store", "banners" (optional): objects kept as read for the services that
//   use them; of "store" the loader reads (all optional):
//     "productPage": bool (default true): false for an older system without the in-app store page
//     "reachable": bool (default true): false makes every store page load fail
//     "latencySeconds": number >= 0 (default 0.5): how long a store page takes to load
struct StoreProfile {
    bool productPage = true;
    bool reachable = true;
    double latencySeconds = 0.5;  // on the runtime's clock
};

struct DeviceProfile {
    std::string name;            // the file name without ".json"
    std::filesystem::path file;  // where it was read from ("" for a built-in one)
    Idiom idiom = Idiom::Phone;
    int screenWidthPoints = 480, screenHeightPoints = 320;  // landscape: width is the long side
    int screenWidthPixels = 960, screenHeightPixels = 640;
    std::string systemVersion;                  // e.g. "6.1"
    std::string machine;                        // the "hw.machine" text, e.g. "iPhone5,2"
    std::uint64_t memoryBytes = 0;              // available real memory, 64-bit
    std::vector<std::string> languages;         // "AppleLanguages", first = preferred
    std::string appVersion;                     // the bundle's short version text
    std::vector<std::string> installedSchemes;  // URL schemes of installed apps ("fb", "weixin")
    int network = 2;                            // 0 none, 1 mobile data, 2 Wi-Fi
    std::vector<std::string> makerHosts = defaultMakerHosts();
    nlohmann::json gameService =
        nlohmann::json::object();  // keys: device/gameservice/GameService.h
    nlohmann::json store = nlohmann::json::object();
    nlohmann::json banners = nlohmann::json::object();
    StoreProfile storePage;  // read from "store"

    // 127.0.0.1 to 127.0.0.8: all loopback on Linux, so nothing leaves the machine.
    static std::vector<std::string> defaultMakerHosts();
    static constexpr std::size_t makerHostCount = 8;
    // A larger profile file is refused unread (the same cap as the game's save record).
    static constexpr std::size_t maxFileBytes = 16 * 1024 * 1024;

    // The device folder's name under "device/" in the data folder: the name when it is a plain
    // file name, else one made from it that cannot lead elsewhere ("..json" is named "..").
    std::string folderName() const;

    // Throws ProfileError when the file is missing, not a regular file of at most maxFileBytes,
    // not JSON (or nested deeper than 512 levels, or holding a number beyond a double), lacks a
    // key or has one of the wrong type (the keys of "gameService" included).
    static DeviceProfile load(const std::filesystem::path& file);
    // A shipped profile by name ("phone", "pad" ...), or else a file by path.
    static DeviceProfile find(const std::string& nameOrPath);
    // The default phone.
    static DeviceProfile standard();
    // The names of the shipped profiles, sorted.
    static std::vector<std::string> shippedNames();
};

// One line: "<file>: <key>: <what is wrong>" (the key is left out when the whole file is wrong).
class ProfileError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace dev
