// Pictures from bytes: PNG and JPEG decode, anything else leaves the image view empty.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "device/ui/Image.h"
#include "device/ui/ImageView.h"
#include "tests/device/PngBytes.h"
#include "tests/device/ScreenFixture.h"

namespace {

using device_test::encodedNoise;

// A 4 x 2 picture, red on the left half and blue on the right, encoded as `type`.
std::vector<std::uint8_t> encoded(const char* type) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 4, 2);
    gdk_pixbuf_fill(pixbuf, 0xff0000ff);
    GdkPixbuf* right = gdk_pixbuf_new_subpixbuf(pixbuf, 2, 0, 2, 2);
    gdk_pixbuf_fill(right, 0x0000ffff);
    std::vector<std::uint8_t> bytes = device_test::savedPixbuf(pixbuf, type);
    g_object_unref(right);
    g_object_unref(pixbuf);
    return bytes;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims width x height, its checksum made right: what a hostile
// server sends to make the decoder take the memory of the size it claims.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    auto png = encoded("png");
    // The signature (8), the IHDR chunk's length (4) and type (4), then width and height.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, crc32(png.data() + 12, 17));  // over the type and the 13 bytes of data
    return png;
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

TEST(Image, APictureLargerThanTheBoundsIsRefusedFromItsHeader) {
    struct Case {
        std::string label;
        std::vector<std::uint8_t> bytes;
        bool decodes;
    };
    const Case cases[] = {
        // Beyond cairo's 32,767 a side: the surface could not be made at all.
        {"40000 x 1 PNG", encodedNoise("png", 40000, 1), false},
        {"1 x 40000 PNG", encodedNoise("png", 1, 40000), false},
        {"8192 x 1 PNG", encodedNoise("png", 8192, 1), false},
        {"8191 x 1 PNG", encodedNoise("png", 8191, 1), true},
        {"9000 x 1 JPEG", encodedNoise("jpeg", 9000, 1), false},
        // Headers alone: refused before the gigabytes they claim are taken.
        {"30000 x 30000 claimed", pngClaiming(30000, 30000), false},
        {"4097 x 4096 claimed (one pixel row over)", pngClaiming(4097, 4096), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto image = dev::Image::decode(c.bytes);
        EXPECT_EQ(image.has_value(), c.decodes);
    }
}

// The same picture with its frame marker (start of frame, 0xffc0 for baseline) made `marker`:
// the header and the data stay as they are, so only the coding the frame names differs.
std::vector<std::uint8_t> jpegWithFrame(std::uint8_t marker) {
    auto jpeg = encoded("jpeg");
    const std::uint8_t baseline[] = {0xff, 0xc0};
    const auto frame =
        std::search(jpeg.begin(), jpeg.end(), std::begin(baseline), std::end(baseline));
    if (frame != jpeg.end())
        frame[1] = marker;
    return jpeg;
}

TEST(Image, OnlyHuffmanCodedJpegsDecode) {
    const std::pair<std::uint8_t, bool> cases[] = {
        {0xc0, true},   // baseline
        {0xc1, true},   // extended sequential
        {0xc3, false},  // lossless
        {0xc9, false},  // arithmetic-coded: libjpeg can spin without end on a damaged one
        {0xca, false},  // progressive, arithmetic-coded
        {0xcb, false},  // lossless, arithmetic-coded
    };
    for (const auto& [marker, decodes] : cases)
        EXPECT_EQ(dev::Image::decode(jpegWithFrame(marker)).has_value(), decodes)
            << "frame marker 0x" << std::hex << int(marker);
}

TEST(Image, APictureCutShortIsNoPicture) {
    for (const char* type : {"png", "jpeg"}) {
        SCOPED_TRACE(type);
        const auto whole = encodedNoise(type, 64, 64);
        ASSERT_TRUE(dev::Image::decode(whole));
        for (const double kept : {0.5, 0.9, 0.99}) {
            auto cut = whole;
            cut.resize(static_cast<std::size_t>(static_cast<double>(cut.size()) * kept));
            EXPECT_FALSE(dev::Image::decode(cut)) << kept << " of the bytes";
        }
    }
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
