/*
 * Tests the XML reader: element order, attribute access with numeric conversion, child and text
 * lookup with entity and CDATA handling, empty results for missing parts, and rejection of
 * malformed or overly nested input with rt::TypeError. Lookups of absent children or attributes
 * return empty values instead of throwing, so a chain of child() calls keeps going and ends in a
 * value whose exists() is false.
 */
#include "runtime/xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Errors.h"

TEST(XML, ReadsElementsTextAndAttributesInDocumentOrder) {
    // CRLF line ends, a comment and a processing instruction are mixed in, and only the elements
    // of each level should remain.
    const char* text =
        "<levelXML>\r\n"
        "  <!-- editor note -->\r\n"
        "  <Start x=\"-6060\" y=\"250\"/>\r\n"
        "  <Pickups>\r\n"
        "    <Pickup x=\"10.5\" y=\"-3\" type=\"star\" rotation=\"0\"/>\r\n"
        "    <?editor skip?>\r\n"
        "    <Pickup x=\"-7.9\" y=\"4\" type=\"arrow\" rotation=\"90\" force=\"300\"/>\r\n"
        "  </Pickups>\r\n"
        "</levelXML>\r\n";
    rt::XML doc = rt::XML::parse(text);
    EXPECT_EQ(doc.name(), "levelXML");
    ASSERT_EQ(doc.children().size(), 2u);  // comment and whitespace text are gone
    EXPECT_EQ(doc.children()[0].name(), "Start");
    EXPECT_EQ(doc.child("Start").attributeInt("x"), -6060);

    auto pickups = doc.child("Pickups").children();
    ASSERT_EQ(pickups.size(), 2u);
    EXPECT_EQ(pickups[0].attribute("type"), "star");
    EXPECT_EQ(pickups[0].attributeNumber("x"), 10.5);
    EXPECT_EQ(pickups[1].attributeInt("x"), -7);  // truncated towards zero
    EXPECT_TRUE(pickups[1].hasAttribute("force"));
    EXPECT_FALSE(pickups[0].hasAttribute("force"));
    EXPECT_EQ(pickups[0].attribute("force"), "");
    EXPECT_EQ(pickups[0].attributeNumber("force"), 0);  // absent reads as "" and so as 0
    EXPECT_EQ(doc.child("Pickups").children("Pickup").size(), 2u);
}

TEST(XML, ChildTextAndMissingChildren) {
    rt::XML m = rt::XML::parse(
        "<manifest><type>ShowIMD</type><title> Hello &amp; welcome </title>"
        "<message><![CDATA[a <b> c]]></message><moregames></moregames></manifest>");
    EXPECT_EQ(m.childText("type"), "ShowIMD");
    // Entities are decoded and the surrounding spaces trimmed, while CDATA is kept as written, so
    // its angle brackets are not read as tags.
    EXPECT_EQ(m.childText("title"), "Hello & welcome");
    EXPECT_EQ(m.childText("message"), "a <b> c");
    EXPECT_TRUE(m.hasChild("moregames"));
    EXPECT_EQ(m.childText("moregames"), "");
    EXPECT_FALSE(m.hasChild("resetLinkServerCnt"));
    EXPECT_EQ(m.childText("resetLinkServerCnt"), "");
    rt::XML missing = m.child("nothing").child("deeper");
    EXPECT_FALSE(missing.exists());
    EXPECT_TRUE(missing.children().empty());
    EXPECT_EQ(missing.name(), "");
}

TEST(XML, MalformedTextThrowsTypeErrorWithOffset) {
    // A mismatched close tag, an unquoted attribute value, two root elements and an unfinished tag
    // must each be rejected.
    const char* bad[] = {"<manifest><type>No</manifest>", "<a><b></a>", "<a x=1/>", "<a/><b/>",
                         "<a"};
    for (const char* text : bad) {
        try {
            rt::XML::parse(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const rt::TypeError& e) {
            EXPECT_NE(std::string(e.what()).find("Error #10"), std::string::npos) << e.what();
        }
    }
    // One bad input is parsed again to check the error id and that the message reports the offset
    // where parsing stopped.
    try {
        rt::XML::parse("<a><b></a>");
    } catch (const rt::TypeError& e) {
        EXPECT_EQ(e.errorID(), 1090);
        EXPECT_NE(std::string(e.what()).find("offset"), std::string::npos) << e.what();
    }
    // Blank input is not an error: it yields a document that does not exist.
    EXPECT_FALSE(rt::XML::parse("  \n").exists());
}

TEST(XML, DeepNestingIsRefusedAsMalformed) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    // Exactly MAX_DEPTH levels parse. One level more, or a far greater depth, must fail with the
    // same error and a message naming the limit.
    EXPECT_TRUE(rt::XML::parse(nested(rt::XML::MAX_DEPTH)).exists());
    for (int depth : {rt::XML::MAX_DEPTH + 1, 100'000}) {
        try {
            rt::XML::parse(nested(depth));
            ADD_FAILURE() << "accepted " << depth << " levels";
        } catch (const rt::TypeError& e) {
            EXPECT_EQ(e.errorID(), 1090);
            EXPECT_NE(std::string(e.what()).find("nest more than 256 deep"), std::string::npos)
                << e.what();
        }
    }
}
