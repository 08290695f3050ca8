/*
 * Scans an ARGB32 image once into bands of up to eight rows, each narrowed to the columns between
 * the leftmost and rightmost visible pixel of any of its rows and marked opaque only when all its
 * rows show one identical, fully opaque span. Bands that continue the band above with the same
 * columns and opacity are merged into it. paste composites only those bands, writing straight into
 * the target's pixels with pixman when the context draws into an ARGB32 image at its own origin,
 * and otherwise painting the requested rows whole through cairo.
 */
#include "runtime/render/ImageBands.h"

#include <pixman.h>

#include <algorithm>
#include <cstdint>

namespace rt {

namespace {

// Rows judged together: finer bands fit a slanted edge more closely, at one more composite
// each.
constexpr int bandRows = 8;

// The visible columns [left, right) of one row; opaque when every pixel in that range has alpha
// 0xff.
struct RowSpan {
    int left = 0;
    int right = 0;  // 0 when nothing shows
    bool opaque = false;
};

// Example: a row of 0, 0, p, q, 0, 0 gives left 2 and right 4. The right-hand scan needs no bound
// check because row[left] is known to be nonzero.
RowSpan spanOf(const std::uint32_t* row, int width) {
    RowSpan span;
    int left = 0;
    while (left < width && row[left] == 0)  // premultiplied: transparent is all zero
        ++left;
    if (left == width)
        return span;
    int right = width;
    while (row[right - 1] == 0)
        --right;
    span.left = left;
    span.right = right;
    // A transparent pixel between the first and last visible ones makes the whole span not opaque.
    span.opaque =
        std::all_of(row + left, row + right, [](std::uint32_t p) { return p >> 24 == 0xff; });
    return span;
}

// The pixman image shares the surface's pixel memory without copying it, so the surface must
// outlive it; the caller unrefs it.
pixman_image_t* pixmanImageOf(cairo_surface_t* surface) {
    return pixman_image_create_bits(
        PIXMAN_a8r8g8b8, cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface),
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
        cairo_image_surface_get_stride(surface));
}

// Whether the context draws straight into an ARGB32 image's own pixels, and not into a group
// (a surface of its own, placed by a device offset).
bool drawsIntoImage(cairo_t* cr) {
    // Inside cairo_push_group the group target differs from the target. A nonzero device offset
    // would put the context's pixels elsewhere in the buffer than pixman assumes.
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_get_group_target(cr) != target ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    double x = 0, y = 0;
    cairo_surface_get_device_offset(target, &x, &y);
    return x == 0 && y == 0;
}

}  // namespace

ImageBands::ImageBands(cairo_surface_t* image) {
    // Flushed so drawing still pending in cairo is in the data read below. No data or another
    // format leaves no bands, so empty() is true and paste draws nothing.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    if (!data || cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return;
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    // The last band may be shorter: a height of 20 gives bands of 8, 8 and 4 rows.
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        // x starts at the full width so the min below finds the leftmost span, and opacity starts
        // true so each row can only clear it.
        Band band{width, top, 0, rows, true};
        int right = 0;
        RowSpan first;
        for (int y = top; y < top + rows; ++y) {
            const RowSpan span =
                spanOf(reinterpret_cast<const std::uint32_t*>(data + y * stride), width);
            // An empty row has opaque false, so a band containing one is never opaque.
            if (y == top)
                first = span;
            // Opaque only when every row shows the same opaque span.
            band.opaque =
                band.opaque && span.opaque && span.left == first.left && span.right == first.right;
            if (span.right == 0)
                continue;
            band.x = std::min(band.x, span.left);
            right = std::max(right, span.right);
        }
        // A fully transparent band is left out, and the gap it leaves keeps the band below from
        // being joined to the one above.
        if (right == 0)
            continue;
        // Example: rows spanning [2, 5) and [3, 9) give x 2 and width 7.
        band.width = right - band.x;
        // Joined to the band above when it continues it.
        if (!bands_.empty()) {
            Band& above = bands_.back();
            if (above.y + above.height == band.y && above.x == band.x &&
                above.width == band.width && above.opaque == band.opaque) {
                above.height += band.height;
                continue;
            }
        }
        bands_.push_back(band);
    }
}

void ImageBands::paste(cairo_t* cr, cairo_surface_t* image, int x, int y, int fromRow,
                       int toRow) const {
    // The row range is clamped to the image, so the wide defaults cover every row.
    fromRow = std::max(0, fromRow);
    toRow = std::min(cairo_image_surface_get_height(image), toRow);
    if (bands_.empty() || fromRow >= toRow)
        return;
    cairo_surface_t* target = cairo_get_target(cr);
    // The rectangle spans the image's full width over the requested rows, in target pixels because
    // of the identity matrix, and uses the context's current operator and clip.
    if (!drawsIntoImage(cr)) {
        // A group's surface, say: through cairo, the rows whole.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, image, x, y);
        cairo_rectangle(cr, x, y + fromRow, cairo_image_surface_get_width(image), toRow - fromRow);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Flushed before pixman writes so earlier cairo drawing lands first; marked dirty afterwards
    // so cairo sees the new pixels.
    cairo_surface_flush(target);
    pixman_image_t* frame = pixmanImageOf(target);
    pixman_image_t* source = pixmanImageOf(image);
    for (const Band& band : bands_) {
        const int top = std::max(band.y, fromRow);
        const int bottom = std::min(band.y + band.height, toRow);
        if (top >= bottom)
            continue;
        // SRC on an opaque band gives the same pixels as OVER, since each source pixel has alpha
        // 1. The source origin (band.x, top) maps to (x + band.x, y + top) in the frame.
        pixman_image_composite32(band.opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source, nullptr,
                                 frame, band.x, top, 0, 0, x + band.x, y + top, band.width,
                                 bottom - top);
    }
    pixman_image_unref(source);
    pixman_image_unref(frame);
    // The whole image's rectangle is marked, even when only some rows were pasted.
    cairo_surface_mark_dirty_rectangle(target, x, y, cairo_image_surface_get_width(image),
                                       cairo_image_surface_get_height(image));
}

}  // namespace rt
