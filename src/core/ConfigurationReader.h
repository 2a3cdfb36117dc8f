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
    ConfigurationReader(const nlohmann::ordered_json& document, std::string file);

    const std::string& File() const { return file_; }

    // The whole document, for a type with a parser of its own; every key then counts as read.
    const nlohmann::ordered_json& Document();

    bool Has(std::string_view key) const;

    bool ReadBool(std::string_view key);
    bool ReadBool(std::string_view key, bool fallback);
    // A number that fits a 32-bit float.
    float ReadFloat(std::string_view key);
    float ReadFloat(std::string_view key, float fallback);
    // A whole number that fits a 32-bit integer.
    int ReadInt(std::string_view key);
    int ReadInt(std::string_view key, int fallback);
    std::string ReadText(std::string_view key);
    std::string ReadText(std::string_view key, std::string fallback);
    std::vector<std::string> ReadTextList(std::string_view key);
    // [x, y]
    engine::Vector2 ReadVector2(std::string_view key);
    // A non-empty list of keyframes, each either [time, value] or
    // {"time": t, "value": v, "in": slope, "out": slope}. A side without a slope gets the slope of the
    // straight line to the neighbouring key on that side, so [time, value] keys make a polyline.
    engine::Curve ReadCurve(std::string_view key);

    // Throws ConfigurationError "<file>: <key>: <problem>" unless `ok`.
    void Require(bool ok, std::string_view key, std::string_view problem) const;
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

    // Refuses the keys nobody read.
    void Finish() const;

private:
    const nlohmann::ordered_json& Find(std::string_view key);
    const nlohmann::ordered_json* FindOptional(std::string_view key);

    const nlohmann::ordered_json& document_;
    std::string file_;
    std::set<std::string, std::less<>> read_;
    bool readWhole_ = false;
};

// A float as a message shows it: "12", "0.85".
std::string ConfigurationNumberText(float value);

// Reads one keyframe list (see ReadCurve); `where` names it in messages ("BallMoveCurve").
// Throws ConfigurationError for `file`.
engine::Curve ParseConfigurationCurve(const nlohmann::ordered_json& keys, std::string_view file,
                                      std::string_view where);
