/*
 * Encodes the surface to PNG bytes in memory first, so that an encoding failure throws before the
 * file is touched, then passes the bytes to the atomic write. Either failure is rethrown as
 * std::runtime_error with the path prefixed.
 */
#include "runtime/render/PngFile.h"

#include <stdexcept>
#include <string>

#include "runtime/storage/AtomicFile.h"

namespace rt {

void writePngFile(cairo_surface_t* surface, const std::filesystem::path& path) {
    std::string bytes;
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string() + ": " +
                                 cairo_status_to_string(status));
    const Folder folder = Folder::of(path, false);
    try {
        writeFileAtomically(folder, path.filename(), bytes);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("cannot write " + path.string() + ": " + e.what());
    }
}

}  // namespace rt
