// Base64 text coding (RFC 4648, standard alphabet, = padding, strict decoding).
#include "engine/io/base64.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// Converts bytes to Base64 text and back, three bytes to four digits of six bits. One alphabet
// string serves both directions: the encoder indexes it, and a table inverted from it at compile
// time gives the decoder each character's value. The encoder takes whole groups, then the one or
// two bytes left; the decoder sets padding aside, then shifts digits through a bit buffer.
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int not_a_digit = -1;

constexpr std::array<int, 256> make_digit_table() {
    std::array<int, 256> table{};
    for (auto& entry : table)
        entry = not_a_digit;
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr std::array<int, 256> digit_table = make_digit_table();

// The cast keeps the index in 0 to 255; where char is signed, bytes above 127 would otherwise
// index below the table.
int digit_of(char c) {
    return digit_table[static_cast<unsigned char>(c)];
}

} // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // A started group takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                    (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                                    std::uint32_t{static_cast<unsigned char>(bytes[i + 2])};
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += alphabet[(group >> 6) & 63];
        out += alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte fills two digits with four zero bits to spare: "A" (65) becomes "QQ==".
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t group = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                    (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8);
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += alphabet[(group >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    const std::size_t digits = text.size() - padding;

    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int bits = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        // An = anywhere but the closing one or two places also lands here as a bad digit.
        const int digit = digit_of(text[i]);
        if (digit == not_a_digit)
            return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(digit);
        bits += 6;
        // Over a group, bits reaches 6, 12, 10 and 8, so the first digit yields nothing and the
        // next three yield a byte each. Bits already output stay in group and drift off its top;
        // the mask hides them.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    // Left-over bits come only from a padded last group; they must be zero, otherwise two
    // different texts would decode to the same bytes.
    if ((group & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return out;
}

} // namespace engine
