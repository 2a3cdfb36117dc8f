// Parsing input scripts.
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/TraceWriter.h"

namespace {

// '\r' counts as a blank so that lines ending in CR LF read like any other. The result is a view
// into the caller's text and lives no longer than it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Runs of spaces and tabs separate words, so no empty word comes out: "press  10 20" gives three.
// The words are views into s, which must outlive them.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        // After trailing blanks both indexes stand at the end, and this test keeps an empty word
        // from being added.
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The end test refuses leftovers, as in "1.5s". from_chars also accepts "inf" and "nan", which
// isfinite turns away so that they never become a position or a waiting time.
bool parse_float(std::string_view text, float& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// A number too large for an int is an error here, not a wrapped value, and "3.5" fails because
// reading stops at the dot.
bool parse_int(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Returns the reason a line is wrong, or nothing when action has been filled. The line must hold
// at least one word, since w[0] is read unasked; ScriptReader::Next skips empty lines first. The
// action's line number is the caller's to set.
std::optional<std::string> parse_line(std::string_view line, ScriptAction& action) {
    const auto w = words(line);
    const std::string_view verb = w[0];
    // Counts the words after the verb: a lone "swipe" has none, giving "'swipe' takes 1 argument,
    // got 0". It must run before w[1] or w[2] is read, as nothing else guards those indexes.
    auto expect_args = [&](size_t n) -> std::optional<std::string> {
        if (w.size() - 1 == n)
            return std::nullopt;
        return "'" + std::string(verb) + "' takes " + std::to_string(n) +
               (n == 1 ? " argument" : " arguments") + ", got " + std::to_string(w.size() - 1);
    };
    using K = ScriptAction::Kind;
    struct Bare {
        const char* name;
        K kind;
    };
    static const Bare bare[] = {{"tap", K::tap},   {"release", K::release}, {"idle", K::idle},
                                {"back", K::back}, {"pause", K::pause},     {"resume", K::resume},
                                {"quit", K::quit}};
    // Verbs without arguments share this table; the argument check's answer is the answer for the
    // whole line, so "tap 5" is refused.
    for (const auto& b : bare)
        if (verb == b.name) {
            action.kind = b.kind;
            return expect_args(0);
        }
    if (verb == "swipe") {
        if (auto e = expect_args(1))
            return e;
        action.kind = K::swipe;
        using D = ScriptAction::Direction;
        if (w[1] == "up")
            action.direction = D::up;
        else if (w[1] == "down")
            action.direction = D::down;
        else if (w[1] == "left")
            action.direction = D::left;
        else if (w[1] == "right")
            action.direction = D::right;
        else
            return "unknown swipe direction '" + std::string(w[1]) + "' (up, down, left or right)";
        return std::nullopt;
    }
    if (verb == "press" || verb == "move") {
        if (auto e = expect_args(2))
            return e;
        action.kind = verb == "press" ? K::press : K::move;
        if (!parse_float(w[1], action.x) || !parse_float(w[2], action.y))
            return "'" + std::string(verb) + "' needs two numbers (pixels from the bottom-left)";
        return std::nullopt;
    }
    if (verb == "wait") {
        if (auto e = expect_args(1))
            return e;
        action.kind = K::wait;
        // The sign is tested only after the number has been read, and the upper limit after that,
        // so each mistake gets its own message. The limit itself is still allowed.
        if (!parse_float(w[1], action.seconds) || action.seconds < 0)
            return "'wait' needs a number of seconds, 0 or more";
        if (action.seconds > kScriptMaxWaitSeconds)
            return "'wait' of more than " + std::to_string(static_cast<int>(kScriptMaxWaitSeconds)) +
                   " seconds (an hour of game time)";
        return std::nullopt;
    }
    if (verb == "frames") {
        if (auto e = expect_args(1))
            return e;
        action.kind = K::frames;
        if (!parse_int(w[1], action.count) || action.count < 0)
            return "'frames' needs a whole number, 0 or more";
        if (action.count > kScriptMaxFrames)
            return "'frames' of more than " + std::to_string(kScriptMaxFrames) + " (an hour at 60 Hz)";
        return std::nullopt;
    }
    if (verb == "button") {
        action.kind = K::button;
        // The label is cut from the line and not from the words, so its inner blanks survive:
        // "button  Play again" gives "Play again". The line is trimmed and begins with the verb,
        // so the search finds it at 0 and 6 is its length.
        const auto rest = trim(line.substr(line.find("button") + 6));
        if (rest.empty())
            return "'button' needs the label of a button";
        action.label = std::string(rest);
        return std::nullopt;
    }
    return "unknown action '" + std::string(verb) + "'";
}

} // namespace

// Gives the form "file:3: unknown action 'jump'", with lines counted from 1.
std::string ScriptError::Describe(const std::string& source) const {
    // A binary file's bytes reach the terminal as text a person can read, never as raw bytes.
    return EscapeNonUtf8(source + ":" + std::to_string(line) + ": " + reason);
}

// Reads byte by byte from the stream's buffer, so both limits act before an oversized line or
// script is held in memory. False means the end when error is unset, and a limit passed when it is
// set.
bool ScriptReader::ReadLine(std::string& line, std::optional<ScriptError>& error) {
    line.clear();
    std::streambuf* in = in_.rdbuf();
    bool any = false;
    for (;;) {
        const int c = in ? in->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a newline still counts: "a\nb" gives "a", then "b", and only the
            // next call reports the end.
            if (!any)
                return false;
            break;
        }
        any = true;
        ++bytes_;
        // Newlines and comments count towards the size too. A script of exactly the limit passes,
        // and an unbounded reader, as used for streamed input, skips this test.
        if (bounded_ && bytes_ > kScriptMaxBytes) {
            // number_ counts finished lines, so the line being read is one further. Shifting by 20
            // turns bytes into MiB.
            error = ScriptError{number_ + 1, "the script is larger than " +
                                                 std::to_string(kScriptMaxBytes >> 20) + " MiB"};
            return false;
        }
        if (c == '\n')
            break;
        // Comes after the newline test, so a line of exactly the limit is accepted. It holds for
        // streamed input as well, where no total size bounds the memory used.
        if (line.size() >= kScriptMaxLineBytes) {
            error = ScriptError{number_ + 1,
                                "a line longer than " + std::to_string(kScriptMaxLineBytes) + " bytes"};
            return false;
        }
        line += static_cast<char>(c);
    }
    ++number_;
    return true;
}

// Gives the next action, passing over blank and comment lines. An empty result means the end or an
// error, so the caller has to look at error to tell which.
std::optional<ScriptAction> ScriptReader::Next(std::optional<ScriptError>& error) {
    std::string raw;
    while (ReadLine(raw, error)) {
        std::string_view line = raw;
        // '#' starts a comment wherever it stands, so a button label cannot contain one.
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty())
            continue;
        ScriptAction action;
        // number_ has counted the skipped lines too, so this is the line's place in the source and
        // not the action's place in the list.
        action.line = number_;
        if (auto reason = parse_line(line, action)) {
            error = ScriptError{number_, *reason};
            return std::nullopt;
        }
        return action;
    }
    return std::nullopt;
}

// Reads with the size limit on. After a bad line the script still holds the actions before it, so
// error must be checked before the result is used.
InputScript InputScript::Parse(std::istream& in, std::optional<ScriptError>& error) {
    InputScript script;
    ScriptReader reader(in, true);
    while (std::optional<ScriptAction> action = reader.Next(error))
        script.actions.push_back(*std::move(action));
    return script;
}

InputScript InputScript::Parse(const std::string& text, std::optional<ScriptError>& error) {
    std::istringstream in(text);
    return Parse(in, error);
}

std::optional<InputScript> InputScript::Read(const std::string& source, std::string& error) {
    std::optional<ScriptError> bad;
    InputScript script;
    if (source == "-") {
        script = Parse(std::cin, bad);
    } else {
        // A FIFO with no writer would block the open for ever and a device never ends: a script is
        // a plain file (or standard input, which is read as it comes).
        std::error_code ec;
        // A path that does not exist gets past this test and fails at the open below, as "cannot
        // be read".
        const std::filesystem::file_status status = std::filesystem::status(source, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            error = EscapeNonUtf8(source + ": is not a regular file (give standard input as -)");
            return std::nullopt;
        }
        // Refuses a large file before reading any of it. If the size cannot be had the test is
        // skipped, and the reader's own count still applies the limit.
        if (const std::uintmax_t size = std::filesystem::file_size(source, ec);
            !ec && size > kScriptMaxBytes) {
            error = EscapeNonUtf8(source + ": the script is larger than " +
                                  std::to_string(kScriptMaxBytes >> 20) + " MiB");
            return std::nullopt;
        }
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            error = EscapeNonUtf8(source + ": cannot be read");
            return std::nullopt;
        }
        script = Parse(in, bad);
    }
    // Drops the actions read before the bad line: a script is handed over whole or not at all.
    if (bad) {
        error = bad->Describe(source == "-" ? "standard input" : source);
        return std::nullopt;
    }
    return script;
}

namespace {

// The shortest text that reads back to exactly `value`.
std::string number_text(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

// The reverse of parse_line: the text of an action that was read parses back to the same action,
// apart from its line number. A new kind needs a case here and a verb there.
std::string ScriptActionText(const ScriptAction& action) {
    using K = ScriptAction::Kind;
    switch (action.kind) {
        case K::tap:
            return "tap";
        case K::swipe:
            return std::string("swipe ") + ScriptDirectionName(action.direction);
        case K::press:
            return "press " + number_text(action.x) + " " + number_text(action.y);
        case K::move:
            return "move " + number_text(action.x) + " " + number_text(action.y);
        case K::release:
            return "release";
        case K::wait:
            // Very large or small numbers may be written with an exponent, which parse_float reads
            // as well.
            return "wait " + number_text(action.seconds);
        case K::frames:
            return "frames " + std::to_string(action.count);
        case K::idle:
            return "idle";
        case K::button:
            return "button " + action.label;
        case K::back:
            return "back";
        case K::pause:
            return "pause";
        case K::resume:
            return "resume";
        case K::quit:
            return "quit";
    }
    // Reached only when kind holds a value outside the enumeration, as each case above returns.
    return "tap";
}

// These are the words parse_line accepts after "swipe", so the two must change together. The names
// are string literals, which the caller never frees.
const char* ScriptDirectionName(ScriptAction::Direction direction) {
    switch (direction) {
        case ScriptAction::Direction::up:
            return "up";
        case ScriptAction::Direction::down:
            return "down";
        case ScriptAction::Direction::left:
            return "left";
        case ScriptAction::Direction::right:
            return "right";
    }
    return "up";
}
