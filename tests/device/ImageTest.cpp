// Pictures from bytes: PNG and JPEG decode, anything else leaves the image view empty.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// libjpeg's header wants FILE declared before it.
#include <jpeglib.h>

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

// The PNG with its header claiming width x height, its checksum made right.
std::vector<std::uint8_t> claimingSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                       std::uint32_t height) {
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

// A small PNG whose header claims width x height: what a hostile server sends to make the
// decoder take the memory of the size it claims.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    return claimingSize(encoded("png"), width, height);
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

// A width x height progressive JPEG of one colour, with libjpeg's usual progression of 10 scans
// (each of a few bytes), and a restart marker after every `restartRows` rows of blocks if any.
std::vector<std::uint8_t> progressiveJpeg(int width, int height, int restartRows = 0) {
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_simple_progression(&jpeg);
    jpeg.restart_in_rows = restartRows;
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3, 0x60);
    JSAMPROW rows[] = {row.data()};
    while (jpeg.next_scanline < jpeg.image_height)
        jpeg_write_scanlines(&jpeg, rows, 1);
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The JPEG with its last scan (from its start-of-scan marker to the end of the image) written
// `times` more: libjpeg warns of the repeats and decodes each as one more scan.
std::vector<std::uint8_t> withLastScanRepeated(std::vector<std::uint8_t> jpeg, int times) {
    const std::uint8_t startOfScan[] = {0xff, 0xda};
    const auto last =
        std::find_end(jpeg.begin(), jpeg.end(), std::begin(startOfScan), std::end(startOfScan));
    const std::vector<std::uint8_t> scan(last, jpeg.end() - 2);
    for (int i = 0; i < times; ++i)
        jpeg.insert(jpeg.end() - 2, scan.begin(), scan.end());
    return jpeg;
}

TEST(Image, AJpegOfMoreScansOrScanWorkThanTheBoundsIsRefused) {
    struct Case {
        std::string label;
        std::vector<std::uint8_t> bytes;
        bool decodes;
    };
    const auto small = progressiveJpeg(64, 64);
    const auto restarting = progressiveJpeg(64, 64, 1);
    const Case cases[] = {
        {"progressive, 10 scans", small, true},
        {"progressive, 100 scans", withLastScanRepeated(small, 90), true},
        {"progressive, 101 scans", withLastScanRepeated(small, 91), false},
        {"restart markers, 10 scans", restarting, true},
        {"restart markers, 101 scans", withLastScanRepeated(restarting, 91), false},
        // Bytes of kilobytes that took seconds, each scan making a million pixels again.
        {"1024 x 1024, 1010 scans", withLastScanRepeated(progressiveJpeg(1024, 1024), 1000), false},
        // Within the scans, past the work: 90 times 4 million pixels.
        {"2048 x 2048, 90 scans", withLastScanRepeated(progressiveJpeg(2048, 2048), 80), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(dev::Image::decode(c.bytes).has_value(), c.decodes);
    }
}

// A width x height PNG of varied pixels written by libpng in `colourType` at `depth` bits a
// sample, Adam7-interlaced or not.
std::vector<std::uint8_t> pngWrittenAs(int width, int height, int colourType, int depth,
                                       bool interlaced) {
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out.insert(out.end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(std::size_t{1} << std::min(depth, 8));
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(i * 11), 0x80};
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    std::vector<png_byte> rows(png_get_rowbytes(png, info) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<png_byte>((i * 7919u) >> 3);
    if (colourType == PNG_COLOR_TYPE_PALETTE && depth == 8)
        for (auto& index : rows)
            index &= 0x0f;  // within the palette
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height; ++y)
        rowPointers.push_back(rows.data() + png_get_rowbytes(png, info) * y);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// libpng and gdk-pixbuf take a PNG whose compressed rows end early for a whole picture: the rows
// it lacks are left as the memory held, 64 MB of it for 111 bytes that claim 8191 x 2048.
TEST(Image, APngWhoseDataEndsBeforeItsLastRowIsNoPicture) {
    struct Format {
        std::string label;
        int colourType;
        int depth;
        bool interlaced;
    };
    const Format formats[] = {
        {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1, false},
        {"palette, 4 bits, interlaced", PNG_COLOR_TYPE_PALETTE, 4, true},
        {"palette, 8 bits", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"grey and alpha, 8 bits, interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true},
        {"RGB, 8 bits, interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
        {"RGBA, 16 bits, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
    };
    for (const auto& f : formats) {
        // Odd sizes, so that rows end within a byte and interlaced passes are uneven or empty.
        for (const auto& [width, height] : {std::pair{13, 11}, std::pair{3, 2}}) {
            SCOPED_TRACE(f.label + ", " + std::to_string(width) + " x " + std::to_string(height));
            const auto whole = pngWrittenAs(width, height, f.colourType, f.depth, f.interlaced);
            EXPECT_TRUE(dev::Image::decode(whole));
            EXPECT_FALSE(dev::Image::decode(claimingSize(whole, width, height + 1)))
                << "one row more than its data holds";
        }
    }
    EXPECT_FALSE(dev::Image::decode(pngClaiming(8191, 2048))) << "8191 x 2048 over 4 x 2's data";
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
