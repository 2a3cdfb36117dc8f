// ConfigurationReader: the typed, checked reading of one configuration file's JSON object.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/curve.h"
#include "engine/math/vector.h"

// Every read names the key it wants; a key that is absent or of the wrong kind throws
// ConfigurationError naming the file and the key. Once the type has read its fields, Finish()
// refuses every key it did not read: a misspelt key would otherwise leave a default silently in
// place of what the author meant.
class ConfigurationReader {
public:
    // A number from `min` to `max`; `unit` ("seconds", "Hz", or "" for none) is named in messages.
    struct Range {
        double min = 0.0;
        double max = 0.0;
        const char* unit = "";

        // "from 0 to 5 seconds"
        std::string Text() const;
    };

    // The top of a configuration file, whose keys are its settings.
    ConfigurationReader(const nlohmann::ordered_json& document, std::string file);
    // One object inside `file`, at `path` ("Clips.pop"; "" for the top of a file made of such
    // objects): its keys are named "path.key" in messages, and a key nobody read is reported as
    // "is not a known field", the words the recipe files have always been checked with. Throws
    // ConfigurationError "<path>: must be a JSON object" ("the file" for the top) unless it is one.
    ConfigurationReader(const nlohmann::ordered_json& object, std::string file, std::string path);

    // The object `value` at `path` inside the same file, read the same way.
    ConfigurationReader Nested(const nlohmann::ordered_json& value, std::string path) const;

    const std::string& File() const { return file_; }
    // Where this object is in the file; "" for the top.
    const std::string& Path() const { return path_; }
    // Where `key` of this object is in the file: "Clips.pop.duration", or just the key at the top.
    std::string PathOf(std::string_view key) const;

    // The whole document, for a type with a parser of its own; every key then counts as read.
    const nlohmann::ordered_json& Document();

    bool Has(std::string_view key) const;
    // The value of `key`, counted as read: nullptr when absent, or ConfigurationError "is missing".
    const nlohmann::ordered_json* FindOptional(std::string_view key);
    const nlohmann::ordered_json& Find(std::string_view key);

    bool ReadBool(std::string_view key);
    bool ReadBool(std::string_view key, bool fallback);
    // A number that fits a 32-bit float.
    float ReadFloat(std::string_view key);
    float ReadFloat(std::string_view key, float fallback);
    // A whole number that fits a 32-bit integer.
    int ReadInt(std::string_view key);
    int ReadInt(std::string_view key, int fallback);
    // A number within `range`. Its ends are met with a hair of slack, so that a sum such as
    // 0.1 + 0.2 still fits in a limit of 0.3.
    double ReadNumber(std::string_view key, const Range& range);
    double ReadNumber(std::string_view key, double fallback, const Range& range);
    // The same check for a value found some other way (a list's item); `where` is its place in the file.
    double NumberIn(const nlohmann::ordered_json& value, std::string_view where, const Range& range) const;
    std::string ReadText(std::string_view key);
    std::string ReadText(std::string_view key, std::string fallback);
    std::vector<std::string> ReadTextList(std::string_view key);
    // [x, y]
    engine::Vector2 ReadVector2(std::string_view key);
    // A non-empty list of keyframes, each either [time, value] or
    // {"time": t, "value": v, "in": slope, "out": slope}. A side without a slope gets the slope of the
    // straight line to the neighbouring key on that side, so [time, value] keys make a polyline.
    engine::Curve ReadCurve(std::string_view key);

    // Throws ConfigurationError "<file>: <place of key>: <problem>" unless `ok`.
    void Require(bool ok, std::string_view key, std::string_view problem) const;
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;
    // Throws ConfigurationError "<file>: <where>: <problem>", `where` being a whole place in the file.
    [[noreturn]] void FailAt(std::string_view where, std::string_view problem) const;

    // Refuses the keys nobody read.
    void Finish() const;

private:
    const nlohmann::ordered_json& document_;
    std::string file_;
    std::string path_;
    // How Finish() reports a key nobody read.
    std::string_view unknownKey_;
    std::set<std::string, std::less<>> read_;
    bool readWhole_ = false;
};

// How deep values may nest in a configuration file. The shipped files nest a handful of levels;
// anything far deeper is a broken file, and walking (or copying) it level by level would exhaust
// the stack.
inline constexpr int MaxConfigurationDepth = 64;

// The JSON document of a configuration file's `text`. A syntax error throws the JSON library's
// parse_error as a plain parse does; a list or object opened deeper than MaxConfigurationDepth
// throws ConfigurationError for `file` while parsing, before anything walks the document.
nlohmann::ordered_json ParseConfigurationJson(std::string_view text, const std::string& file);

// A number as a message shows it: "12", "0.85".
std::string ConfigurationNumberText(double value);

// Reads one keyframe list (see ReadCurve); `where` names it in messages ("BallMoveCurve").
// Throws ConfigurationError for `file`.
engine::Curve ParseConfigurationCurve(const nlohmann::ordered_json& keys, std::string_view file,
                                      std::string_view where);
