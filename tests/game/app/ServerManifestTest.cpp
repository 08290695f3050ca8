/*
 * Checks that ServerManifest::read finds the first complete manifest element in a reply body and
 * maps its child elements to typed fields. Text fields come back as strings with entities
 * resolved, and counts come back as 32-bit ints converted leniently. hideAd is true only for the
 * text Yes, and updateUrlSchemes is tested for presence separately from its text. A body with no
 * complete manifest, one that is not XML once cut out, or one holding bytes or character
 * references that are not valid text makes read return an empty result.
 */
#include "game/app/ServerManifest.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(ServerManifestTest, ReadsEveryFieldOfAFullManifest) {
    // Every field is filled. The message holds an entity so decoding is checked, and the number
    // and flag fields must be converted from text.
    const auto m = ServerManifest::read(
        "<manifest><type>ShowIMD</type><title>New</title><message>Get &amp; go</message>"
        "<url>itms-apps://x</url><ok>Yes</ok><cancel>No</cancel><action>12345</action>"
        "<serverPara>p2</serverPara><moregames>3</moregames><hideAd>Yes</hideAd>"
        "<hideAdSec>10</hideAdSec><resetLinkServerCnt>1</resetLinkServerCnt>"
        "<updateUrlSchemes>other://</updateUrlSchemes></manifest>");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, "ShowIMD");
    EXPECT_EQ(m->title, "New");
    // The &amp; in the source comes back as a single ampersand.
    EXPECT_EQ(m->message, "Get & go");
    EXPECT_EQ(m->url, "itms-apps://x");
    EXPECT_EQ(m->ok, "Yes");
    EXPECT_EQ(m->cancel, "No");
    EXPECT_EQ(m->action, "12345");
    EXPECT_EQ(m->serverPara, "p2");
    EXPECT_EQ(m->moregames, 3);
    EXPECT_TRUE(m->hideAd);
    EXPECT_EQ(m->hideAdSec, 10);
    EXPECT_TRUE(m->resetLinkServerCnt);
    EXPECT_EQ(m->updateUrlSchemes, "other://");
    // The parsed element itself is kept on the result, named by its root tag.
    EXPECT_EQ(m->xml.name(), "manifest");
}

TEST(ServerManifestTest, AbsentElementsReadEmptyAndZero) {
    // An empty manifest still reads. Text fields read as empty, numbers as 0, flags as false and
    // updateUrlSchemes as absent.
    const auto m = ServerManifest::read("<manifest></manifest>");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, "");
    EXPECT_EQ(m->action, "");
    EXPECT_EQ(m->moregames, 0);
    EXPECT_FALSE(m->hideAd);
    EXPECT_FALSE(m->resetLinkServerCnt);
    // This checks presence, not emptiness; the self-closing updateUrlSchemes test below has it
    // present but empty.
    EXPECT_FALSE(m->updateUrlSchemes);
}

// The cut runs from the first opening tag to the first closing tag after it. Text before and after
// is ignored, and only the cut-out part must be well-formed XML and valid text.
TEST(ServerManifestTest, OnlyTheFirstCompleteManifestCounts) {
    struct Case {
        std::string body;
        const char* type;  // nullptr: nothing is read
    };
    const Case cases[] = {
        {"<?php junk ?>\n<manifest><type>Rate</type></manifest>\n<p>after</p>", "Rate"},
        {"<manifest><type>A</type></manifest><manifest><type>B</type></manifest>", "A"},
        // The closing tag is searched after the opening one.
        {"</manifest><manifest><type>C</type></manifest>", "C"},
        // Elements after the first closing tag are cut away.
        {"<manifest><type>D</type></manifest><type>E</type>", "D"},
        {"no manifest here", nullptr},
        {"<manifest><type>cut off", nullptr},
        {"</manifest> only a closing tag", nullptr},
        {"", nullptr},
        // A manifest that is not XML once cut.
        {"<manifest><type>x</manifest>", nullptr},
        {"<manifest><type>x</type><</manifest>", nullptr},
        // Not text: a NUL byte, invalid UTF-8, an overlong form, a surrogate.
        {"<manifest><type>No</type></manifest>\0"s, nullptr},
        {"<manifest><type>\xff</type></manifest>", nullptr},
        {"<manifest><type>\xc0\xaf</type></manifest>", nullptr},
        {"<manifest><type>\xed\xa0\x80</type></manifest>", nullptr},
        {"<manifest><type>\xe2\x82</type></manifest>", nullptr},
        // Character references stand for text too: not NUL, a surrogate, past U+10FFFF, or a
        // number that a 32-bit sum would wrap round to 'A'.
        {"<manifest><type>&#xD800;</type></manifest>", nullptr},
        {"<manifest><type>&#x110000;</type></manifest>", nullptr},
        {"<manifest><type>&#0;</type></manifest>", nullptr},
        {"<manifest><type>&#x0000;</type></manifest>", nullptr},
        {"<manifest><type>&#4294967361;</type></manifest>", nullptr},
        {"<manifest a=\"&#xdfff;\"><type>x</type></manifest>", nullptr},
        {"<manifest><type>&#x41;&#233;&#x10FFFF;&#;</type></manifest>",
         "A\xc3\xa9\xf4\x8f\xbf\xbf&#;"},
        // Text in other scripts is text.
        {"<manifest><type>\xe6\x9b\xb4\xe6\x96\xb0</type></manifest>", "\xe6\x9b\xb4\xe6\x96\xb0"},
    };
    for (const Case& c : cases) {
        const std::string& body = c.body;
        const auto m = ServerManifest::read(body);
        // A null expected type marks a body for which read must give nothing.
        if (c.type) {
            ASSERT_TRUE(m) << body;
            EXPECT_EQ(m->type, c.type) << body;
        } else {
            EXPECT_FALSE(m) << body;
        }
    }
}

// The text is converted as a language would: surrounding space is allowed, fractions are truncated
// (2.9 to 2), and 0x hex and exponent forms are read. Trailing junk gives 0, and 4294967297, which
// is 2^32 + 1, keeps its low 32 bits and gives 1.
TEST(ServerManifestTest, NumbersAndFlagsAsTheLanguageConvertsThem) {
    struct Case {
        const char* text;
        std::int32_t number;
    };
    const Case numbers[] = {{"", 0},      {"abc", 0},       {"3", 3},     {" 4 ", 4},
                            {"2.9", 2},   {"-1", -1},       {"0x10", 16}, {"1e3", 1000},
                            {"12abc", 0}, {"4294967297", 1}};
    for (const Case& c : numbers) {
        // The same text goes into all three numeric elements, so one body checks each conversion;
        // resetLinkServerCnt is expected true exactly when the number is positive.
        const auto m = ServerManifest::read(
            std::string("<manifest><moregames>") + c.text + "</moregames><hideAdSec>" + c.text +
            "</hideAdSec><resetLinkServerCnt>" + c.text + "</resetLinkServerCnt></manifest>");
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(m->moregames, c.number) << c.text;
        EXPECT_EQ(m->hideAdSec, c.number) << c.text;
        EXPECT_EQ(m->resetLinkServerCnt, c.number > 0) << c.text;
    }
    // Other spellings of yes, 1 and true all leave hideAd false.
    for (const char* flag : {"yes", "YES", "Yes ", "1", "true"}) {
        const auto m =
            ServerManifest::read(std::string("<manifest><hideAd>") + flag + "</hideAd></manifest>");
        ASSERT_TRUE(m);
        // Surrounding white space is dropped by the XML reader, so "Yes " is still "Yes".
        EXPECT_EQ(m->hideAd, std::string(flag) == "Yes ") << flag;
    }
}

TEST(ServerManifestTest, AnEmptyUpdateUrlSchemesStillCountsAsPresent) {
    // A self-closing element counts as present with empty text.
    const auto m = ServerManifest::read("<manifest><updateUrlSchemes/></manifest>");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->updateUrlSchemes, "");
}

TEST(ServerManifestTest, AHugeReplyAroundASmallManifestIsReadTheSame) {
    // 4 << 20 puts 4 MiB of filler on each side; the small manifest inside must still be found and
    // read.
    std::string body(4 << 20, 'x');
    body += "<manifest><type>Rate</type></manifest>";
    body.append(4 << 20, 'y');
    const auto m = ServerManifest::read(body);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, "Rate");
}

}  // namespace
