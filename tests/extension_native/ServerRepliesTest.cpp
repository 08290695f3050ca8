/*
 * Checks the helpers that read server replies and build requests: digit tables with fallbacks,
 * splitting a reply into colon-separated words, device model names, percent-encoding, file-name
 * and UTF-8 checks, and the house-ad list parser with its integer reading. Each test feeds literal
 * inputs and compares exact outputs, so a changed table entry or parsing rule fails as one case
 * named by its input.
 */
#include "extension/native/ServerReplies.h"

#include <gtest/gtest.h>

#include <limits>

#include "extension/native/HouseAdList.h"

namespace {

using namespace ext::native;

TEST(ServerRepliesTest, DigitTablesFallBackOnTheirDefaults) {
    // 'x' has no entry and falls back to 60 seconds; every other listed digit has its own value.
    const std::pair<char, int> refresh[] = {{'1', 15}, {'2', 30},  {'3', 45},  {'4', 60},
                                            {'5', 75}, {'8', 120}, {'9', 150}, {'x', 60}};
    for (const auto& [digit, seconds] : refresh)
        EXPECT_EQ(refreshSecondsFor(digit), seconds) << digit;
    // '1' has no entry of its own, so it gets the 0.8 default, the same value '8' has.
    const std::pair<char, float> alpha[] = {{'2', 0.2f}, {'5', 0.5f}, {'7', 0.7f},
                                            {'8', 0.8f}, {'9', 0.9f}, {'1', 0.8f}};
    for (const auto& [digit, value] : alpha)
        EXPECT_FLOAT_EQ(alphaFor(digit), value) << digit;
}

TEST(ServerRepliesTest, CommandWordsKeepEmptyWords) {
    const auto words = [](std::string_view reply) {
        std::vector<std::string> taken;
        forEachCommandWord(reply, [&](std::string_view word) { taken.emplace_back(word); });
        return taken;
    };
    // Words are split at every colon and empty pieces are kept, so a trailing colon gives a final
    // empty word.
    EXPECT_EQ(words("CLICK_JUMP:CenterOfTop:"),
              (std::vector<std::string>{"CLICK_JUMP", "CenterOfTop", ""}));
    EXPECT_EQ(words("::"), (std::vector<std::string>{"", "", ""}));
    // An empty reply still calls the callback once, with an empty word.
    EXPECT_EQ(words(""), std::vector<std::string>{""});
}

TEST(ServerRepliesTest, ModelNamesMatchWholeTexts) {
    // Matching is on the whole text: a trailing space or an empty text falls to the generic
    // "ios_Device".
    const std::pair<const char*, const char*> cases[] = {
        {"x86_64", "ios_Simulator"}, {"iPhone5,2", "iPhone_5"},    {"iPhone7,1", "iPhone_6_Plus"},
        {"iPad2,4", "iPad_2_WiFi"},  {"iPod5,1", "iPod_Touch_5G"}, {"iPhone4,1 ", "ios_Device"},
        {"", "ios_Device"},
    };
    for (const auto& [machine, name] : cases)
        EXPECT_EQ(modelName(machine), name) << machine;
}

TEST(ServerRepliesTest, ValuesAreEncodedAndServerFileNamesChecked) {
    // Space and reserved characters become %XX, and a non-ASCII character is encoded from its
    // UTF-8 bytes, two escapes for é.
    EXPECT_EQ(percentEncode("a&b #c=d/é"), "a%26b%20%23c%3Dd%2F%C3%A9");
    // Letters, digits, '-', '_', '.' and '~' pass through unchanged.
    EXPECT_EQ(percentEncode("zh-Hant_1.0~"), "zh-Hant_1.0~");
    for (const char* bad : {"", "../x", "a/b", "a\\b", ".hidden", "x..y"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    // The length of 3 keeps the embedded NUL in the string, and the name must be rejected for it.
    EXPECT_FALSE(isPlainFileName(std::string("a\0b", 3)));
    EXPECT_TRUE(isPlainFileName("ad_iphone.png"));
}

TEST(ServerRepliesTest, Utf8IsCheckedWhole) {
    EXPECT_TRUE(isUtf8("INMOB:id é 中"));
    for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_FALSE(isUtf8(bad));
}

TEST(ServerRepliesTest, HouseAdNumbersComeAsNumbersOrNumericStrings) {
    std::string error;
    // A numeric string is read as a number, a non-numeric string reads as 0, a fraction is cut to
    // its whole part (1.9 gives 1), and a number asked for as text gives nothing.
    const auto list = parseHouseAdList(
        R"([{"enable": "1", "counter": 2, "rate": "x", "idleEnable": 1.9, "Suffix": 5}, 7])",
        error);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    const HouseAdEntry& entry = *list->front();
    EXPECT_EQ(entry.integer("enable"), 1);
    EXPECT_EQ(entry.integer("counter"), 2);
    EXPECT_EQ(entry.integer("rate"), 0);
    EXPECT_EQ(entry.integer("idleEnable"), 1);
    EXPECT_EQ(entry.integer("missing"), std::nullopt);
    EXPECT_EQ(entry.text("Suffix"), std::nullopt);
    EXPECT_EQ(list->back()->integer("enable"), std::nullopt);  // an entry that is no object
    // Only a top-level array is accepted; an object or unparsable text fails and leaves a message
    // in error.
    EXPECT_FALSE(parseHouseAdList("{}", error));
    EXPECT_FALSE(parseHouseAdList("not json", error));
    EXPECT_FALSE(error.empty());
}

TEST(ServerRepliesTest, HouseAdNumbersBeyondAnIntAreHeldToItsRange) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const struct {
        const char* json;
        int expected;
    } cases[] = {
        {"1e300", most},
        {"-1e300", least},
        {"2147483647.9", most},
        {"-2147483648.5", least},
        {"-7.9", -7},
        {"4294967296", most},
        {"-4294967296", least},
        {"18446744073709551615", most},
        {"\"99999999999999999999\"", most},
    };
    for (const auto& c : cases) {
        std::string error;
        // Each case becomes the counter of a one-entry list.
        const auto list = parseHouseAdList(std::string(R"([{"counter": )") + c.json + "}]", error);
        ASSERT_TRUE(list) << c.json;
        EXPECT_EQ(list->front()->integer("counter"), c.expected) << c.json;
    }
}

}  // namespace
