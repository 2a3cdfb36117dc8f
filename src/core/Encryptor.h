// The save file's text coding: Base64 of the UTF-8 bytes (no key or secret is involved).
#pragma once

#include <string>
#include <string_view>

class Encryptor {
public:
    // The standard, padded Base64 of `value`'s bytes; the empty text stays empty.
    static std::string EncryptBase64(std::string_view value);

    // The bytes `value` encodes, or the empty text when `value` is not strict standard Base64
    // (wrong length, other characters, misplaced padding, line breaks).
    static std::string DecryptBase64(std::string_view value);
};
