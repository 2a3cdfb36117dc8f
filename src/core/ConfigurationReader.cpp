// Typed, checked reading of a configuration file's fields, keyframe lists included.
#include "core/ConfigurationReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "core/Configuration.h"

namespace {

using Json = nlohmann::ordered_json;

std::string KindOf(const Json& value) {
    // Integers are tested first because is_number() is true for them as well. The value 3 is "a
    // whole number", 3.0 only "a number".
    if (value.is_number_integer())
        return "a whole number";
    if (value.is_number())
        return "a number";
    if (value.is_boolean())
        return "true or false";
    if (value.is_string())
        return "text";
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    return "null";
}

[[noreturn]] void Throw(std::string_view file, std::string_view where, std::string_view problem) {
    throw ConfigurationError(std::string(file), std::string(where) + ": " + std::string(problem));
}

// The words for a key nobody read.
constexpr std::string_view UnknownSetting = "is not a setting of this configuration (misspelt?)";
constexpr std::string_view UnknownField = "is not a known field";

// Limits are met with this much slack, so that sums of decimal fractions still fit.
constexpr double RangeSlack = 1e-9;

std::optional<float> AsFloat(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    // Checked while still a double, because converting a value beyond float's range is undefined.
    // 1e39 is refused here, as the largest float is about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(number);
}

// A keyframe as written in the file. An empty slope means none was given, which differs from a
// given slope of 0; ParseConfigurationCurve fills the empty ones once all keys are known.
struct PartialKey {
    float time = 0.0f;
    float value = 0.0f;
    std::optional<float> in;
    std::optional<float> out;
};

float NumberAt(const Json& value, std::string_view file, const std::string& where) {
    const std::optional<float> number = AsFloat(value);
    // A number that is out of range is shown as written out by the library, any other value by its
    // kind, such as "text".
    if (!number)
        Throw(file, where,
              "must be a number that fits a 32-bit float, but is " +
                  (value.is_number() ? value.dump() : KindOf(value)));
    return *number;
}

PartialKey ParseKey(const Json& key, std::string_view file, const std::string& where) {
    PartialKey out;
    // The short form leaves both slopes empty, so they come from the neighbouring keys.
    if (key.is_array()) {
        if (key.size() != 2)
            Throw(file, where, "a keyframe written as a list must be [time, value]");
        out.time = NumberAt(key[0], file, where + "[0]");
        out.value = NumberAt(key[1], file, where + "[1]");
        return out;
    }
    if (!key.is_object())
        Throw(file, where, "a keyframe must be [time, value] or an object, but is " + KindOf(key));
    // Names are checked before presence, so a misspelt "tme" is reported as unknown and not as a
    // missing "time".
    for (const auto& [name, value] : key.items()) {
        if (name != "time" && name != "value" && name != "in" && name != "out")
            Throw(file, where, "unknown keyframe key \"" + name + "\" (known: time, value, in, out)");
    }
    if (!key.contains("time") || !key.contains("value"))
        Throw(file, where, "a keyframe object needs both \"time\" and \"value\"");
    // Indexing a const object by an absent key is undefined, so each access here relies on a
    // contains() check above.
    out.time = NumberAt(key["time"], file, where + ".time");
    out.value = NumberAt(key["value"], file, where + ".value");
    if (key.contains("in"))
        out.in = NumberAt(key["in"], file, where + ".in");
    if (key.contains("out"))
        out.out = NumberAt(key["out"], file, where + ".out");
    return out;
}

} // namespace

nlohmann::ordered_json ParseConfigurationJson(std::string_view text, const std::string& file) {
    using Json = nlohmann::ordered_json;
    // The parser itself keeps its nesting on the heap; the callback stops it at the first level
    // too deep, so no deeper value is ever built.
    const Json::parser_callback_t refuseDeep = [&file](int depth, Json::parse_event_t event,
                                                       Json& /*value*/) {
        // The outermost value opens at depth 0, so depths 0 to 63 make the 64 allowed levels and
        // opening a 65th throws. Plain values such as numbers add no level and are not checked.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= MaxConfigurationDepth) {
            throw ConfigurationError(file, "values are nested more than " +
                                               std::to_string(MaxConfigurationDepth) + " levels deep");
        }
        // True keeps the value; false would make the parser drop it from the document.
        return true;
    };
    return Json::parse(text, refuseDeep);
}

std::string ConfigurationNumberText(double value) {
    // A stream's default precision is six significant digits, so 0.85 stays "0.85" but 1234567
    // becomes "1.23457e+06". Good for messages, not for storing values.
    std::ostringstream text;
    text << value;
    return text.str();
}

engine::Curve ParseConfigurationCurve(const Json& keys, std::string_view file, std::string_view where) {
    const std::string name(where);
    if (!keys.is_array())
        Throw(file, name, "must be a list of keyframes, but is " + KindOf(keys));
    if (keys.empty())
        Throw(file, name, "needs at least one keyframe");
    std::vector<PartialKey> partial;
    // Keys are parsed before sorting, so the index in a message is the key's position in the file.
    for (std::size_t i = 0; i < keys.size(); ++i)
        partial.push_back(ParseKey(keys[i], file, name + "[" + std::to_string(i) + "]"));
    // Keys may be listed in any order. The sort is stable, so keys sharing a time keep their order
    // from the file, and afterwards no segment has a negative span.
    std::stable_sort(partial.begin(), partial.end(),
                     [](const PartialKey& a, const PartialKey& b) { return a.time < b.time; });

    // The slope of the segment from key i to key i + 1; 0 when the two share a time.
    const auto segmentSlope = [&partial](std::size_t i) {
        // Needs a key at i + 1. Testing the span first avoids dividing by zero when two keys share
        // a time.
        const float span = partial[i + 1].time - partial[i].time;
        return span > 0.0f ? (partial[i + 1].value - partial[i].value) / span : 0.0f;
    };
    std::vector<engine::Keyframe> frames;
    const std::size_t count = partial.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The first key has no segment before it and borrows the one after; the last does the
        // reverse, and a lone key gets 0 on both sides. Keys [0, 0], [1, 2], [3, 2] have segment
        // slopes 2 and 0, so their in and out slopes are 2 and 2, 2 and 0, 0 and 0.
        const float before = i > 0 ? segmentSlope(i - 1) : (count > 1 ? segmentSlope(0) : 0.0f);
        const float after = i + 1 < count ? segmentSlope(i) : before;
        // A slope given in the file wins on its own side only. On the last key, a given "in" does
        // not carry over to "out", which still takes the computed slope.
        frames.push_back({partial[i].time, partial[i].value, partial[i].in.value_or(before),
                          partial[i].out.value_or(after)});
    }
    return engine::Curve(std::move(frames));
}

std::string ConfigurationReader::Range::Text() const {
    std::string text = "from " + ConfigurationNumberText(min) + " to " + ConfigurationNumberText(max);
    // Both a null unit and an empty one leave the text without a trailing space.
    if (unit != nullptr && *unit != '\0')
        text += std::string(" ") + unit;
    return text;
}

// Only a reference to the document is kept, so the caller must keep it alive as long as the reader
// and any pointer or reference Find hands out.
ConfigurationReader::ConfigurationReader(const Json& document, std::string file)
    : document_(document), file_(std::move(file)), unknownKey_(UnknownSetting) {
    if (!document_.is_object())
        throw ConfigurationError(file_, "must hold a JSON object, but holds " + KindOf(document_));
}

ConfigurationReader::ConfigurationReader(const Json& object, std::string file, std::string path)
    : document_(object), file_(std::move(file)), path_(std::move(path)), unknownKey_(UnknownField) {
    // The path is already a whole place in the file, hence FailAt; Fail would prefix it with
    // itself.
    if (!document_.is_object())
        FailAt(path_.empty() ? "the file" : path_, "must be a JSON object");
}

// The new reader has its own record of read keys. Finish() on the parent looks only at the
// parent's keys, so the nested reader needs its own Finish() call for its keys to be checked.
ConfigurationReader ConfigurationReader::Nested(const Json& value, std::string path) const {
    return ConfigurationReader(value, file_, std::move(path));
}

std::string ConfigurationReader::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

const Json& ConfigurationReader::Document() {
    // With the whole document handed out, there is no way to know which keys the caller uses, so
    // Finish() is switched off for this reader.
    readWhole_ = true;
    return document_;
}

// Testing for a key does not count as reading it: a key seen only by Has() is still refused by
// Finish().
bool ConfigurationReader::Has(std::string_view key) const {
    return document_.contains(key);
}

const Json* ConfigurationReader::FindOptional(std::string_view key) {
    // Recorded even when the key is absent. That does no harm, as Finish() walks the document's
    // keys and not this set.
    read_.emplace(key);
    const auto it = document_.find(key);
    return it == document_.end() ? nullptr : &*it;
}

const Json& ConfigurationReader::Find(std::string_view key) {
    const Json* value = FindOptional(key);
    // A key holding null is present, so it passes here and is left to the kind check of the
    // calling read.
    if (value == nullptr)
        Fail(key, "is missing");
    return *value;
}

void ConfigurationReader::Require(bool ok, std::string_view key, std::string_view problem) const {
    // Callers build the problem text before this test runs, so it must be valid to build even when
    // the check passes.
    if (!ok)
        Fail(key, problem);
}

void ConfigurationReader::Fail(std::string_view key, std::string_view problem) const {
    FailAt(PathOf(key), problem);
}

void ConfigurationReader::FailAt(std::string_view where, std::string_view problem) const {
    Throw(file_, where, problem);
}

bool ConfigurationReader::ReadBool(std::string_view key) {
    const Json& value = Find(key);
    Require(value.is_boolean(), key, "must be true or false, but is " + KindOf(value));
    return value.get<bool>();
}

bool ConfigurationReader::ReadBool(std::string_view key, bool fallback) {
    // The fallback stands in for an absent key only. A key that is present with the wrong kind,
    // null included, still throws. The other reads with a fallback work the same way.
    return FindOptional(key) ? ReadBool(key) : fallback;
}

float ConfigurationReader::ReadFloat(std::string_view key) {
    return NumberAt(Find(key), file_, PathOf(key));
}

float ConfigurationReader::ReadFloat(std::string_view key, float fallback) {
    return FindOptional(key) ? ReadFloat(key) : fallback;
}

int ConfigurationReader::ReadInt(std::string_view key) {
    const Json& value = Find(key);
    // Decided by how the number is written: 3 passes, 3.0 is refused because the parser stores it
    // as a floating-point value.
    Require(value.is_number_integer(), key, "must be a whole number, but is " + KindOf(value));
    // The parser stores non-negative integers as unsigned, so they are compared as unsigned. Read
    // as signed, 18446744073709551615 would turn into -1 and seem to fit.
    const bool fits =
        value.is_number_unsigned()
            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    Require(fits, key, "must fit a 32-bit integer, but is " + value.dump());
    // The value is known to lie in int's range by now, so neither conversion changes it.
    return static_cast<int>(value.get<std::int64_t>());
}

int ConfigurationReader::ReadInt(std::string_view key, int fallback) {
    return FindOptional(key) ? ReadInt(key) : fallback;
}

double ConfigurationReader::ReadNumber(std::string_view key, const Range& range) {
    return NumberIn(Find(key), PathOf(key), range);
}

double ConfigurationReader::ReadNumber(std::string_view key, double fallback, const Range& range) {
    return FindOptional(key) ? ReadNumber(key, range) : fallback;
}

double ConfigurationReader::NumberIn(const Json& value, std::string_view where, const Range& range) const {
    if (!value.is_number())
        FailAt(where, "must be a number " + range.Text());
    const double number = value.get<double>();
    // Finiteness has to be tested on its own, because NaN compares false with both limits and
    // would pass them.
    if (!std::isfinite(number) || number < range.min - RangeSlack || number > range.max + RangeSlack)
        FailAt(where, "is " + ConfigurationNumberText(number) + ", must be " + range.Text());
    // Returned as read, not clamped: with a minimum of 0 the result can be as low as -1e-9, which
    // matters to a caller that takes a root or divides.
    return number;
}

std::string ConfigurationReader::ReadText(std::string_view key) {
    const Json& value = Find(key);
    Require(value.is_string(), key, "must be text, but is " + KindOf(value));
    return value.get<std::string>();
}

std::string ConfigurationReader::ReadText(std::string_view key, std::string fallback) {
    return FindOptional(key) ? ReadText(key) : std::move(fallback);
}

std::vector<std::string> ConfigurationReader::ReadTextList(std::string_view key) {
    const Json& value = Find(key);
    Require(value.is_array(), key, "must be a list of texts, but is " + KindOf(value));
    std::vector<std::string> out;
    // An empty list is accepted and gives an empty vector. Each item is checked by itself so that
    // the message names its index.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string where = PathOf(key) + "[" + std::to_string(i) + "]";
        if (!value[i].is_string())
            FailAt(where, "must be text, but is " + KindOf(value[i]));
        out.push_back(value[i].get<std::string>());
    }
    return out;
}

engine::Vector2 ConfigurationReader::ReadVector2(std::string_view key) {
    const Json& value = Find(key);
    // The length is checked before indexing, since reading past the end of a const list is
    // undefined.
    Require(value.is_array() && value.size() == 2, key, "must be a list of two numbers [x, y]");
    const std::string name = PathOf(key);
    return {NumberAt(value[0], file_, name + "[0]"), NumberAt(value[1], file_, name + "[1]")};
}

engine::Curve ConfigurationReader::ReadCurve(std::string_view key) {
    return ParseConfigurationCurve(Find(key), file_, PathOf(key));
}

void ConfigurationReader::Finish() const {
    // Set by Document(), in which case unread keys are not judged.
    if (readWhole_)
        return;
    // The document keeps the file's key order, so the first unread key in the file is the one
    // reported, and the throw ends the walk there. Call this after all reads, including optional
    // ones, or their keys would be refused.
    for (const auto& [key, value] : document_.items()) {
        if (!read_.contains(key))
            Fail(key, unknownKey_);
    }
}
