// libFuzzer target: any bytes as a saved local store record, read the way the game reads its
// save at start-up. Reading must never crash, and the bytes are never lost: they stay under the
// record's name or are moved aside, unchanged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "fuzz/Check.h"
#include "fuzz/ScratchDir.h"
#include "runtime/core/Errors.h"
#include "runtime/storage/SharedObjectFile.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The warning about a damaged record would be printed once per input.
    static std::ostringstream quiet;
    std::cerr.rdbuf(quiet.rdbuf());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path dir = scratchDir() / "store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const std::filesystem::path record = dir / "Skarv.json";
    std::ofstream(record, std::ios::binary) << bytes;

    try {
        rt::SharedObjectFile(record).load();
    } catch (const rt::Error&) {
        // Refused without moving the record: it must still be there, checked below.
    }

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++files;
        check(readAll(entry.path()) == bytes, "the record's bytes are kept unchanged");
    }
    check(files == 1, "the record is kept under its name or moved aside, never copied or lost");
    return 0;
}
