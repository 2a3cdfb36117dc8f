// Reading the page's address.
#include "app/web/WebOptions.h"

#include <emscripten.h>

#include <charconv>
#include <string>

#include "game/DailyBoard.h"

namespace web {
namespace {

// "%2F" and "+" as the address bar writes them.
std::string decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            // Both digits must be consumed: "%2F" gives 47, a slash, and i skips past them, while
            // "%2G" stops after one digit and the percent sign stays as text.
            int value = 0;
            const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            if (error == std::errc() && end == text.data() + i + 3) {
                out += static_cast<char>(value);
                i += 2;
            } else {
                out += text[i];
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

GameOptions ParseQuery(std::string_view query) {
    GameOptions options;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Shortening query before the pair is looked at makes the loop end; the last pair has no
        // '&' and leaves it empty.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const size_t eq = pair.find('=');
        // Decoding comes after splitting, so an encoded %26 or %3D inside a value does not cut it
        // in two.
        const std::string name = decode(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
        if (name == "trace") {
            options.trace = true;
        } else if (name == "seed") {
            uint64_t seed = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // The whole value must be a number that fits 64 bits; "12x", "-1" or an overflow
            // leaves the seed as it was.
            if (!value.empty() && error == std::errc() && end == value.data() + value.size())
                options.seed = seed;
        } else if (name == "date" && CalendarDay::Parse(value)) {
            // The day whose board Daily plays, as --date gives it; a day that is no day is ignored.
            options.date = value;
        } else if (name == "level" && !value.empty()) {
            // Repeated levels add up in the order given, whereas a later seed or date replaces an
            // earlier one.
            options.levels.push_back(value);
        }
    }
    return options;
}

GameOptions OptionsFromPage() {
    const int length = EM_ASM_INT({ return lengthBytesUTF8(location.search); });
    // The extra byte is for the null that stringToUTF8 writes; the resize below drops it so it
    // does not end up in the last value.
    std::string query(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    EM_ASM({ stringToUTF8(location.search, $0, $1); }, query.data(), static_cast<int>(query.size()));
    query.resize(static_cast<size_t>(length > 0 ? length : 0));
    return ParseQuery(query);
}

} // namespace web
