// The save file's text coding.
#include "core/Encryptor.h"

#include "engine/io/base64.h"

// Wraps the engine's Base64 functions; a failed decode reaches the caller as empty text, not an
// error.
std::string Encryptor::EncryptBase64(std::string_view value) {
    return engine::base64_encode(value);
}

std::string Encryptor::DecryptBase64(std::string_view value) {
    return engine::base64_decode(value).value_or(std::string());
}
