// Base64 text coding with the standard alphabet and = padding, as published in RFC 4648.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Encodes any bytes; the result has no line breaks and is padded to a multiple of four.
std::string base64_encode(std::string_view bytes);

// Decodes strictly: the length must be a multiple of four, only the standard alphabet is
// allowed, padding may only close the text (one or two =), and the bits that padding leaves
// unused must be zero. Whitespace and line breaks are rejected too. Returns none on any fault,
// so a damaged text is never half-decoded.
std::optional<std::string> base64_decode(std::string_view text);

} // namespace engine
