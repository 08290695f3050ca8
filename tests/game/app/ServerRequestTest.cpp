/*
 * Checks how ServerRequest builds the query for a version request, how each value is
 * percent-encoded, and how checkBase vets a base address before a query is added to it.
 */
#include "game/app/ServerRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerRequestTest, PlainValuesAreSentAsTheyAre) {
    // Aggregate order is name, language, version, hasRated, firstInstalled, action, serverPara;
    // the two bools are sent as 1 and 0.
    ServerRequest r{"Skarv", "zh-Hans", "1.0", false, true, "no", "no"};
    EXPECT_EQ(r.address("http://h/getVersionsV5.php"),
              "http://h/getVersionsV5.php?name=Skarv&language=zh-Hans&version=1.0&hasRated=0"
              "&firstInstalled=1&action=no&serverPara=no");
    r.hasRated = true;
    r.firstInstalled = false;
    EXPECT_EQ(r.address("http://h/v.php"),
              "http://h/v.php?name=Skarv&language=zh-Hans&version=1.0&hasRated=1"
              "&firstInstalled=0&action=no&serverPara=no");
}

// Only letters, digits and - . _ ~ pass unchanged. Every other byte, including % itself and each
// byte of a multi-byte character, becomes %XX in upper-case hex, so & or = in a value cannot start
// a new key.
TEST(ServerRequestTest, ValuesCannotAddOrChangeQueryKeys) {
    struct Case {
        const char* value;
        const char* sent;
    };
    const Case cases[] = {
        {"abc-._~XYZ09", "abc-._~XYZ09"},
        {"x&hasRated=1", "x%26hasRated%3D1"},
        {"a b+c", "a%20b%2Bc"},
        {"#frag?q", "%23frag%3Fq"},
        {"%41", "%2541"},
        {"\xe4\xb8\xad", "%E4%B8%AD"},
        {"line\nbreak", "line%0Abreak"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerRequest::encodeValue(c.value), c.sent) << c.value;
}

TEST(ServerRequestTest, BaseAddressCheck) {
    for (const char* good :
         {"http://127.0.0.1:8642/getVersionsV5.php",
          "https://versions.example.com/getVersionsV5.php",
          "http://localhost/a/b%20c/getVersionsV5.php", "http://[::1]:9000/getVersionsV5.php",
          "HTTP://host", "http://host:1/"}) {
        // checkBase gives a falsy result for an accepted base and a truthy one for a refused base.
        EXPECT_FALSE(ServerRequest::checkBase(good)) << good;
    }
    // Refused: no scheme or one other than http(s), an empty host, an empty port, a port that is
    // zero, above 65535 or holds letters, user info, a query, a fragment, spaces, non-ASCII or
    // control bytes, and unbalanced IPv6 brackets.
    for (const char* bad :
         {"", "127.0.0.1:8642/getVersionsV5.php", "ftp://host/x", "file:///etc/passwd", "http://",
          "http:///path", "http://host:/x", "http://host:0/x", "http://host:65536/x",
          "http://host:80a/x", "http://user@host/x", "http://host/x?a=1", "http://host/x#f",
          "http://host/a b", "http://h\xc3\xa9/x", "http://[::1/x", "http://[::1]x/y",
          "http://host\n/x"}) {
        EXPECT_TRUE(ServerRequest::checkBase(bad)) << bad;
    }
}

}  // namespace
