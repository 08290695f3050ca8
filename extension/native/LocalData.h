#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "device/net/HttpGet.h"

namespace ext::native {

struct NativeState;

// The extension's files in the device's documents folder: "appleGames.data" (the last network
// id the server chose) and the house-ad images.

inline constexpr const char* DATA_FILE = "appleGames.data";
inline constexpr const char* INMOBI_PREFIX = "INMOB:";
// What "appleGames.data" may hold: a network's id out of a server's reply, which is at most
// that large; a larger file is no record of ours and is not read.
inline constexpr std::size_t MAX_DATA_BYTES = dev::HttpGet::maxBodyBytes;

// Any thread: <device folder>/Documents, made on demand; nothing without a device.
std::optional<std::filesystem::path> documentsFolder();

// Main thread: replaces "appleGames.data" with the text.
void saveData(const std::string& text);
// Main thread: reads "appleGames.data" into savedNetworkId; an "INMOB:" record sets adType 2.
void readData(NativeState& state);
// Whether a house-ad image of more than 1024 bytes is in the documents folder; a smaller one
// counts as damaged and is deleted. Whether it is a picture is seen only when it is shown. Its
// full path becomes hAdImagePath either way. Unlike the platform's version this leaves the
// process's current directory alone: other threads use it.
bool fileExist(NativeState& state, const std::string& fileName);

}  // namespace ext::native
