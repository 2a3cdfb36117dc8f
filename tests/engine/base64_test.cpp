// Base64 coding against the RFC 4648 test vectors, and the texts a strict decoder refuses.
#include "engine/io/base64.h"

#include <gtest/gtest.h>

namespace {

struct Vector {
    std::string bytes;
    std::string text;
};

// RFC 4648, section 10.
const Vector rfc_vectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    for (const auto& v : rfc_vectors) {
        EXPECT_EQ(engine::base64_encode(v.bytes), v.text) << "bytes \"" << v.bytes << "\"";
        EXPECT_EQ(engine::base64_decode(v.text), v.bytes) << "text \"" << v.text << "\"";
    }
}

TEST(Base64, RoundTripsEveryByteValueIncludingTheTopOfTheAlphabet) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    for (std::size_t length : {bytes.size(), bytes.size() - 1, bytes.size() - 2}) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(engine::base64_decode(engine::base64_encode(part)), part) << length;
    }
    EXPECT_EQ(engine::base64_encode("\xfb\xff\xbf"), "+/+/");
}

TEST(Base64, RefusesTextThatIsNotStrictBase64) {
    const char* refused[] = {
        "abc",        // length not a multiple of four
        "Zg=",        // padding cut short
        "Zm9vY",      // a lone digit at the end
        "A===",       // three padding characters
        "====",       // padding only
        "Zm8=Zm8=",   // padding in the middle
        "Zg=a",       // a digit after padding
        "Zh==",       // unused bits not zero
        "Zm9=",       // unused bits not zero
        "Zm9v\n",     // a line break
        "Zm9v\r\nYm", // a line break inside
        "Zm 9",       // whitespace
        "Zm-_",       // the URL alphabet
        "Zm9v\xc3\xa9\xc3\xa9",
    };
    for (const char* text : refused) {
        EXPECT_EQ(engine::base64_decode(text), std::nullopt) << "text \"" << text << "\"";
    }
}

} // namespace
