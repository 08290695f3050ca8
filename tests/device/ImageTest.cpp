// Pictures from bytes: PNG and JPEG decode, anything else leaves the image view empty.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/ui/Image.h"
#include "device/ui/ImageView.h"
#include "tests/device/ScreenFixture.h"

namespace {

// A 4 x 2 picture, red on the left half and blue on the right, encoded as `type`.
std::vector<std::uint8_t> encoded(const char* type) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 4, 2);
    gdk_pixbuf_fill(pixbuf, 0xff0000ff);
    GdkPixbuf* right = gdk_pixbuf_new_subpixbuf(pixbuf, 2, 0, 2, 2);
    gdk_pixbuf_fill(right, 0x0000ffff);
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    g_free(buffer);
    g_object_unref(right);
    g_object_unref(pixbuf);
    return bytes;
}

std::uint32_t pixelAt(const dev::Image& image, int x, int y) {
    cairo_surface_t* s = image.surface();
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

TEST(Image, PngAndJpegDecodeToTheirPixels) {
    for (const char* type : {"png", "jpeg"}) {
        const auto image = dev::Image::decode(encoded(type), 2.0);
        ASSERT_TRUE(image) << type;
        EXPECT_EQ(image->pixelWidth(), 4) << type;
        EXPECT_EQ(image->pixelHeight(), 2) << type;
        EXPECT_EQ(image->size(), (dev::Size{2, 1})) << type << ": sized in points";
        const std::uint32_t left = pixelAt(*image, 0, 0);
        const std::uint32_t right = pixelAt(*image, 3, 1);
        EXPECT_GT((left >> 16) & 0xff, 200u) << type;
        EXPECT_LT(left & 0xff, 60u) << type;
        EXPECT_GT(right & 0xff, 200u) << type;
        EXPECT_EQ(left >> 24, 0xffu) << type;
    }
}

TEST(Image, BytesThatAreNoPictureDecodeToNothing) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        [] {
            auto png = encoded("png");
            png.resize(png.size() / 2);  // cut short
            return png;
        }(),
    };
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(dev::Image::decode(bad[i])) << "case " << i;
}

TEST_F(ScreenFixture, AnImageViewGivenBytesThatDoNotDecodeIsEmptyAndDrawsNothing) {
    auto view = std::make_shared<dev::ImageView>(dev::makeRect(0, 0, 100, 50));
    view->setImage(dev::Image::decode(encoded("png")));
    ASSERT_TRUE(view->image());
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    view->setImage(dev::Image::decode(junk));
    EXPECT_FALSE(view->image());
    root().addSubview(view);

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 960, 640);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, 2, 2);
    screen_.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    const auto* first =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(target));
    EXPECT_EQ(first[20 * 960 + 20], 0u);
    cairo_surface_destroy(target);
}

}  // namespace
