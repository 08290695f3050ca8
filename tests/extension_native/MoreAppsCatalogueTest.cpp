// The catalogue the program carries: 53 apps, each with a picture the device can decode and the
// texts and links the sheet uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "device/ui/Image.h"
#include "extension/native/MoreAppsCatalogue.h"

namespace {

using ext::native::catalogueEntries;

TEST(MoreAppsCatalogue, EveryEntryIsComplete) {
    const auto entries = catalogueEntries();
    ASSERT_EQ(entries.size(), 53u);
    std::set<std::string_view> ids, schemes, urls, titles;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& e = entries[i];
        const auto icon = dev::Image::decode(e.icon);
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->pixelWidth(), 256);
        EXPECT_EQ(icon->pixelHeight(), 256);
        EXPECT_FALSE(e.id.empty());
        EXPECT_TRUE(
            std::all_of(e.id.begin(), e.id.end(), [](char c) { return c >= '0' && c <= '9'; }));
        EXPECT_TRUE(e.url.starts_with("https://")) << e.url;
        EXPECT_NE(e.url.find(e.id), std::string_view::npos) << e.url;
        // A scheme of its own, which no other app of the device profiles answers to.
        const auto colon = e.scheme.find("://");
        ASSERT_NE(colon, std::string_view::npos) << e.scheme;
        EXPECT_NE(e.scheme.substr(0, colon), "fb");
        for (const auto title : {e.titleEn, e.titleCn, e.titleHk})
            EXPECT_FALSE(title.empty());
        ids.insert(e.id);
        schemes.insert(e.scheme.substr(0, colon));
        urls.insert(e.url);
        titles.insert(e.titleEn);
    }
    EXPECT_EQ(ids.size(), 53u);
    EXPECT_EQ(schemes.size(), 53u);
    EXPECT_EQ(urls.size(), 53u);
    EXPECT_EQ(titles.size(), 53u);
}

TEST(MoreAppsCatalogue, TheCloseImageIsFiftyPointsSquare) {
    const auto close = dev::Image::decode(ext::native::closeImagePng());
    ASSERT_TRUE(close.has_value());
    EXPECT_EQ(close->pixelWidth(), 50);
    EXPECT_EQ(close->pixelHeight(), 50);
}

}  // namespace
