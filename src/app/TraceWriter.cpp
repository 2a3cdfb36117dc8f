// The trace writer and the port wrappers that feed it.
#include "app/TraceWriter.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/GameTrace.h"
#include "engine/run/log.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/services/analytics.h"
#include "engine/services/haptics.h"

namespace {

// Passes pulses on to the port the world had, and traces them.
class TracedHaptics final : public engine::HapticsPort {
public:
    TracedHaptics(std::unique_ptr<engine::HapticsPort> inner, TraceWriter& trace)
        : inner_(std::move(inner)), trace_(trace) {}
    void pulse(engine::HapticPulse p) override {
        trace_.Write("haptic", {{"pulse", engine::haptic_pulse_name(p)}});
        inner_->pulse(p);
    }

private:
    std::unique_ptr<engine::HapticsPort> inner_;
    TraceWriter& trace_;
};

// Passes reports on to the port the world had, and traces them: the report's name is the event's
// kind, its fields are the event's (the contract below puts them in the trace's order).
class TracedAnalytics final : public engine::AnalyticsPort {
public:
    TracedAnalytics(std::unique_ptr<engine::AnalyticsPort> inner, TraceWriter& trace)
        : inner_(std::move(inner)), trace_(trace) {}
    void send(engine::AnalyticsReport report) override {
        nlohmann::ordered_json fields;
        fields["kind"] = report.name;
        for (const engine::AnalyticsField& field : report.fields)
            std::visit([&](const auto& value) { fields[field.name] = value; }, field.value);
        trace_.Write("report", fields);
        inner_->send(std::move(report));
    }

private:
    std::unique_ptr<engine::AnalyticsPort> inner_;
    TraceWriter& trace_;
};

// The trace's contract: the events other tools read, each with exactly these fields. Events the game
// reports for its own tests (the board's swipes and hits, say) stay out of the trace.
const std::vector<std::string>* ContractFields(std::string_view event) {
    static const std::map<std::string, std::vector<std::string>, std::less<>> contract = {
        {"state", {"from", "to"}},
        {"level_loaded", {"index", "file"}},
        {"move", {"dir"}},
        {"slide_end", {"outcome", "cell", "value"}},
        {"merge", {"value"}},
        {"coin", {"total"}},
        {"sound", {"name"}},
        {"haptic", {"pulse"}},
        {"report", {"kind", "level", "completed", "score"}},
        {"panel", {"name", "shown"}},
        {"log", {"level", "text"}},
        {"end", {"state", "level", "coins", "frame"}},
        // What the player sees: texts, the tutorial hint, the camera's placement, effects, shakes.
        {"text", {"panel", "name", "text"}},
        {"tutorial", {"shown"}},
        {"camera", {"size", "position", "rotation"}},
        {"effect", {"name", "shown"}},
        {"shake", {"layer", "duration"}},
        {"win_card", {"level", "title", "swipes", "stars"}},
        // The player's tools.
        {"undo", {"swipes", "cell", "value"}},
        {"hint", {"kind", "swipes", "dir", "coins"}},
        {"dead_end", {"swipes"}},
        {"level_select", {"level"}},
        // The board of the day.
        {"daily", {"date", "seed", "par"}},
    };
    const auto it = contract.find(event);
    return it == contract.end() ? nullptr : &it->second;
}

// Microseconds, like the time stamp: a float's last bits say nothing and differ in print. Adding
// 0.0 turns a rounded -0 into 0.
double Microseconds(double seconds) {
    return std::round(seconds * 1e6) / 1e6 + 0.0;
}

// The same rounding for every number with a fraction in a field, arrays (positions) included.
nlohmann::ordered_json Rounded(const nlohmann::ordered_json& value) {
    if (value.is_number_float())
        return Microseconds(value.get<double>());
    if (value.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& item : value)
            out.push_back(Rounded(item));
        return out;
    }
    return value;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there starts none
// (a stray continuation, an overlong form, a surrogate, a code point past U+10FFFF, a cut-short end).
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string EscapeNonUtf8(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = Utf8SequenceAt(text, at)) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at]));
        out += escaped;
        ++at;
    }
    return out;
}

namespace {

void EscapeNonUtf8Strings(nlohmann::ordered_json& value) {
    if (value.is_string()) {
        value = EscapeNonUtf8(value.get_ref<const std::string&>());
        return;
    }
    // A number or a truth would iterate as itself.
    if (!value.is_structured())
        return;
    for (auto& member : value)
        EscapeNonUtf8Strings(member);
}

// The line's JSON text. A string that is not UTF-8 (a level path, a data folder, an error quoting a
// file) cannot go into JSON as it is; it is written escaped rather than stopping the game.
std::string TraceLineText(nlohmann::ordered_json& line) {
    try {
        return line.dump();
    } catch (const nlohmann::json::type_error&) {
        EscapeNonUtf8Strings(line);
        return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

} // namespace

TraceWriter::~TraceWriter() {
    Uninstall();
}

void TraceWriter::Install(engine::World& world) {
    world_ = &world;
    GameTrace::SetSink(
        [this](std::string_view event, const GameTrace::Fields& fields) { Write(event, fields); });
    log_sink_ = world.log().add_sink([this](const engine::LogLine& line) {
        Write("log", {{"level", engine::log_level_name(line.level)}, {"text", line.text}});
    });
    world.set_haptics(std::make_unique<TracedHaptics>(world.take_haptics(), *this));
    world.set_analytics(std::make_unique<TracedAnalytics>(world.take_analytics(), *this));
}

void TraceWriter::Uninstall() {
    if (!world_)
        return;
    GameTrace::ClearSink();
    world_->log().remove_sink(log_sink_);
    world_ = nullptr;
}

void TraceWriter::Write(std::string_view event, const nlohmann::ordered_json& fields) {
    const std::vector<std::string>* keys = ContractFields(event);
    if (!keys)
        return;
    nlohmann::ordered_json line;
    const engine::Time& time = world_ ? world_->time() : engine::world().time();
    line["frame"] = time.frame_count();
    line["t"] = Microseconds(time.time());
    line["ev"] = event;
    for (const std::string& key : *keys)
        if (const auto it = fields.find(key); it != fields.end())
            line[key] = Rounded(*it);
    out_ << TraceLineText(line) << '\n';
}
