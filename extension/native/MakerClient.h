#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ext::native {

struct NativeState;

// The client of the maker's servers: three fetches that run once per context on device threads
// of their own, and house-ad image downloads on demand. Each fetch tries the eight hosts in
// order (a try after the eighth goes to the first) with blocking GETs, pausing between tries.

// How long one try may take and the pause after a failed one, in seconds of the runtime's clock.
struct FetchTiming {
    double timeout;
    double pause;
};
struct ClientTiming {
    FetchTiming adType{60, 3};
    FetchTiming skyCmd{60, 5};
    FetchTiming houseAdCmd{60, 5};
    FetchTiming image{90, 5};
};

// The AdMob unit id used when neither the server nor the local data file names a network id.
inline constexpr const char* DEFAULT_ADMOB_UNIT = "ca-app-pub-0000000000000000/0000000000";
inline constexpr const char* PRODUCT_WORD = "SKARVEN";

// The values every request carries, taken on the main thread as the manager starts.
struct RequestValues {
    std::vector<std::string> hosts;
    std::string version, systemVersion, machine, language;
    bool pad = false;
    static RequestValues ofDevice();
};

// A house-ad image to fetch: the entry's index, its file name and where it goes.
struct ImageRecord {
    int index = 0;
    std::string file;
    std::filesystem::path path;
};

// Thread bodies (device threads), on the runtime's native state; they take its timing as they
// start.
void getAdType(NativeState& state, const RequestValues& values);
void getSkyCmd(NativeState& state, const RequestValues& values);
void getHouseAdCmd(NativeState& state, const RequestValues& values);
void downloadHouseAdImage(NativeState& state, const RequestValues& values,
                          const std::optional<ImageRecord>& record);
// Starts a device thread downloading one image; a missing record starts nothing.
void startDownloadImage(NativeState& state, const RequestValues& values,
                        const std::optional<ImageRecord>& record);

// Applies one command word (any thread).
void setSkyCmd(NativeState& state, const std::string& word);
// "3G", "WIFI" or "GPRS", by the reachability of the device.
std::string networkType();
// The model name of the device.
std::string getMachine();

}  // namespace ext::native
