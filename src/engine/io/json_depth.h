// Parsing JSON from outside with a bound on how deeply its values nest.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any file of ours needs; far below where walking or printing a document would run the
// stack out.
inline constexpr int max_json_depth = 64;

// `text` parsed, or a discarded value (`is_discarded()`) when it is not JSON or a list or object in
// it opens deeper than `max_depth`, which then sets `too_deep`. The parser keeps its own nesting on
// the heap; the depth is refused while parsing, so no deeper value is ever built.
template <class Json>
Json parse_json_within_depth(std::string_view text, bool& too_deep, int max_depth = max_json_depth) {
    struct TooDeep {};
    too_deep = false;
    const typename Json::parser_callback_t refuse_deep =
        [max_depth](int depth, typename Json::parse_event_t event, Json& /*value*/) {
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= max_depth)
                throw TooDeep{};
            return true;
        };
    try {
        return Json::parse(text, refuse_deep, /*allow_exceptions=*/false);
    } catch (const TooDeep&) {
        too_deep = true;
        return Json(Json::value_t::discarded);
    }
}

} // namespace engine
