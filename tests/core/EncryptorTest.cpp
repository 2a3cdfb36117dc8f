// The save file's text coding at its edges.
#include "core/Encryptor.h"

#include <gtest/gtest.h>

namespace {

TEST(Encryptor, CodesUtf8TextAsStandardBase64AndRefusesAnythingElse) {
    EXPECT_EQ(Encryptor::EncryptBase64(""), "");
    EXPECT_EQ(Encryptor::EncryptBase64("{\"Level\":7,\"coins\":5}"), "eyJMZXZlbCI6NywiY29pbnMiOjV9");
    EXPECT_EQ(Encryptor::DecryptBase64("eyJMZXZlbCI6NywiY29pbnMiOjV9"), "{\"Level\":7,\"coins\":5}");
    EXPECT_EQ(Encryptor::DecryptBase64(Encryptor::EncryptBase64("Zoë ✓")), "Zoë ✓");
    EXPECT_EQ(Encryptor::DecryptBase64("abc"), "") << "not a Base64 length";
    // The 28 characters decode on their own, but the trailing newline makes the length 29, so the
    // whole text is refused. The refusal is an empty string, the same answer that empty input gets
    // below.
    EXPECT_EQ(Encryptor::DecryptBase64("eyJMZXZlbCI6NywiY29pbnMiOjV9\n"), "");
    EXPECT_EQ(Encryptor::DecryptBase64(""), "");
}

} // namespace
